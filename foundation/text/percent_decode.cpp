/*
 * Decodes in one pass from left to right and never rereads its output, so "%2541" becomes "%41"
 * and not "A".
 */
#include "foundation/text/percent_decode.h"

namespace PercentText {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

QByteArray Decode(QByteArrayView bytes) {
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // The length test comes first so that neither digit is read past the end.
        if (bytes[i] == '%' && i + 2 < bytes.size() && hexValue(bytes[i + 1]) >= 0 && hexValue(bytes[i + 2]) >= 0) {
            out += char(hexValue(bytes[i + 1]) * 16 + hexValue(bytes[i + 2]));
            i += 2;
        } else {
            out += bytes[i];
        }
    }
    return out;
}

QString DecodeUtf8(const QString& text) {
    if (!text.contains(u'%')) return text;
    // All bytes are collected before UTF-8 is read, so the three escapes of "%E3%81%82" form one
    // character.
    return QString::fromUtf8(Decode(text.toUtf8()));
}

}  // namespace PercentText
