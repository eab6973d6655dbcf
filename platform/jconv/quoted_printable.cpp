#include "platform/jconv/jconv.h"
#include "platform/jconv/jconv_detail.h"

namespace JConv {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Length of the soft line break at src[i] (just after an "="): blanks, then
// CR LF or LF; 0 when there is none.
qsizetype softBreakLength(QByteArrayView src, qsizetype i) {
    qsizetype k = i;
    while (k < src.size() && (src[k] == ' ' || src[k] == '\t')) ++k;
    if (k < src.size() && src[k] == '\n') return k + 1 - i;
    if (k + 1 < src.size() && src[k] == '\r' && src[k + 1] == '\n') return k + 2 - i;
    if (k == src.size()) return k - i;  // "=" at the very end
    return 0;
}

}  // namespace

QByteArray QuotedToChar(QByteArrayView src) {
    QByteArray out(src.size(), Qt::Uninitialized);
    char* o = out.data();
    for (qsizetype i = 0; i < src.size(); ++i) {
        const char c = src[i];
        if (c != '=') {
            *o++ = c;
            continue;
        }
        if (i + 2 < src.size() && hexValue(src[i + 1]) >= 0 && hexValue(src[i + 2]) >= 0) {
            *o++ = static_cast<char>(hexValue(src[i + 1]) * 16 + hexValue(src[i + 2]));
            i += 2;
        } else if (qsizetype soft = softBreakLength(src, i + 1); soft > 0 || i + 1 == src.size()) {
            i += soft;
        } else {
            *o++ = c;
        }
    }
    out.truncate(o - out.data());
    return out;
}

int QuotedCheck(QByteArrayView src) {
    qsizetype escapes = 0;
    qsizetype stray = 0;
    bool doubleByte = false;  // inside a JIS kanji run, "=" is half of a character
    for (qsizetype i = 0; i < src.size(); ++i) {
        const auto c = static_cast<unsigned char>(src[i]);
        if (c >= 0x80) return 0;
        if (c == 0x1B && i + 2 < src.size()) {
            doubleByte = src[i + 1] == '$';
            continue;
        }
        if (c != '=' || doubleByte) continue;
        if (i + 2 < src.size() && hexValue(src[i + 1]) >= 0 && hexValue(src[i + 2]) >= 0 &&
            !(src[i + 1] >= 'a' || src[i + 2] >= 'a')) {
            ++escapes;
            i += 2;
        } else if (softBreakLength(src, i + 1) > 0 && i + 1 < src.size() && (i == 0 || src[i - 1] != '=')) {
            // ("==" before a line end is base64 padding, not a soft break)
            ++escapes;
        } else {
            ++stray;
        }
    }
    return escapes > 0 && stray <= escapes ? 1 : 0;
}

}  // namespace JConv
