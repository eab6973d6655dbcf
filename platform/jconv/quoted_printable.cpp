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

bool isUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

bool isBase64Char(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// The width of a line that a quoted-printable encoder wrapped, "=" included.
constexpr qsizetype kMinWrapWidth = 70;
constexpr qsizetype kMaxLineWidth = 76;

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

QByteArray CharToQuoted(QByteArrayView src) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(src.size() + src.size() / 8 + 16);
    qsizetype width = 0;  // characters on the output line so far
    const auto put = [&](QByteArrayView token) {
        // A soft break ("=" at the 76th place at most) before a token that would pass it.
        if (width + token.size() > kMaxLineWidth - 1) {
            out += "=\r\n";
            width = 0;
        }
        out += token;
        width += token.size();
    };
    const qsizetype n = src.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(src[i]);
        if (c == '\r' && i + 1 < n && src[i + 1] == '\n') {
            out += "\r\n";
            width = 0;
            ++i;
            continue;
        }
        // A blank stays plain unless a line end or the end follows it, where
        // carriers may drop it.
        const bool lineEndNext = i + 1 == n || (src[i + 1] == '\r' && i + 2 < n && src[i + 2] == '\n');
        const bool blank = c == ' ' || c == '\t';
        if ((c >= 33 && c <= 126 && c != '=') || (blank && !lineEndNext)) {
            const char plain = static_cast<char>(c);
            put(QByteArrayView(&plain, 1));
        } else {
            const char escape[3] = {'=', kHex[c >> 4], kHex[c & 0x0F]};
            put(QByteArrayView(escape, 3));
        }
    }
    return out;
}

// Only strong evidence counts, since it is asked of every part that names
// no coding, and 7-bit text is full of "=": links ("?id=12345"), HTML
// attributes ("width=100"), base64 padding, PGP armour, equations ("1 + 2 =").
// Evidence: an encoded character ("=E3=81", two escapes in a row, or "=1B"
// opening a JIS escape sequence), or a soft break on a line that a QP
// encoder wrapped (70 to 76 wide, not a base64 line). Any "=" that is neither
// an escape nor a soft break means the text is not quoted-printable.
int QuotedCheck(QByteArrayView src) {
    if (!src.contains('=')) return 0;  // most text, decided by one quick search
    bool evidence = false;
    bool doubleByte = false;  // inside a JIS kanji run, "=" is half of a character
    qsizetype lineStart = 0;
    bool lineBase64Only = true;  // the line so far could be base64
    const qsizetype n = src.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(src[i]);
        if (c >= 0x80) return 0;
        if (c == '\n') {
            lineStart = i + 1;
            lineBase64Only = true;
            continue;
        }
        if (c == 0x1B && i + 2 < n) {
            doubleByte = src[i + 1] == '$';
            lineBase64Only = false;
            continue;
        }
        if (c != '=') {
            if (!isBase64Char(c) && c != '\r') lineBase64Only = false;
            continue;
        }
        if (doubleByte) continue;
        if (i + 2 < n && isUpperHex(src[i + 1]) && isUpperHex(src[i + 2])) {
            const bool nextEscape = i + 5 < n && src[i + 3] == '=' && isUpperHex(src[i + 4]) && isUpperHex(src[i + 5]);
            const bool jisEscape =
                src[i + 1] == '1' && src[i + 2] == 'B' && i + 3 < n && (src[i + 3] == '$' || src[i + 3] == '(');
            if (nextEscape || jisEscape) evidence = true;
            lineBase64Only = false;
            i += 2;
            continue;
        }
        // A bare "=" (also the first of base64's "=="): not quoted-printable.
        if (i + 1 < n && softBreakLength(src, i + 1) == 0) return 0;
        const qsizetype width = i + 1 - lineStart;
        if (width >= kMinWrapWidth && width <= kMaxLineWidth && !lineBase64Only) evidence = true;
    }
    return evidence ? 1 : 0;
}

}  // namespace JConv
