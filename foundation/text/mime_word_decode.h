// Decoding of the MIME encoded words of a header text into Shift-JIS text;
// JIS left in the header (old mailers write it raw) is converted as well.
#pragma once

#include <QByteArray>
#include <QString>

namespace BaseModule {

// The decoded header as text ("" when nothing is left).
QString MimeWordDecode(const QString& text);
// The same as Shift-JIS bytes, without reading them as text.
QByteArray MimeWordDecodeBytes(const QString& text);

}  // namespace BaseModule
