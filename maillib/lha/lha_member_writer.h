// One member of an LHA archive as it stands in the file: a level-2 header
// (name in its own extended header, header CRC) and the packed data, "-lh5-"
// or, where packing does not make it smaller, stored as it is ("-lh0-").
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

namespace LhaMemberWriter {

// The byte that ends an archive after its last member.
constexpr char kArchiveEnd = '\0';

// The member for the stored name (Shift-JIS bytes), the data and its
// modification time in seconds since 1970 (UTC). Empty when the data or the
// name is too large for the format.
QByteArray memberBytes(QByteArrayView storedName, QByteArrayView data, quint32 unixTime);

}  // namespace LhaMemberWriter
