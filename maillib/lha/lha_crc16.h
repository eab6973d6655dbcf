// The 16-bit CRC of LHA archives (reflected polynomial 0xA001, start 0): it
// guards each member's data and each level-2 header.
#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace LhaCrc16 {

// Continues the CRC crc over the bytes; start with 0.
quint16 update(quint16 crc, QByteArrayView bytes);

}  // namespace LhaCrc16
