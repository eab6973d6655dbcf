// Percent escapes ("%" and two hexadecimal digits, RFC 3986) turned back into
// their bytes, as addresses and links carry them.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace PercentText {

// The bytes with each "%XX" made the byte it names; a "%" without two
// hexadecimal digits after it, and every other byte, stay as they are.
QByteArray Decode(QByteArrayView bytes);

// The text's escapes decoded as UTF-8 bytes (a mailto link's, RFC 6068).
QString DecodeUtf8(const QString& text);

}  // namespace PercentText
