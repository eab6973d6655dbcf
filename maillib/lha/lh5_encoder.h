// The "-lh5-" method of LHA: LZSS over an 8 KiB window whose literals,
// lengths and distances are coded block by block with static Huffman tables.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace Lh5Encoder {

// The packed form of the bytes (empty for empty input).
QByteArray compress(QByteArrayView data);

}  // namespace Lh5Encoder
