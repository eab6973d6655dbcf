#include "platform/jconv/jconv.h"
#include "platform/jconv/jconv_detail.h"

namespace JConv {

namespace {

bool bigEndian(int charset) { return charset == kUtf16Be || charset == kUtf32Be; }

// The unit at i of its size and byte order.
char32_t unitAt(const unsigned char* s, qsizetype i, int size, bool big) {
    char32_t unit = 0;
    for (int k = 0; k < size; ++k) {
        const char32_t byte = s[i + (big ? k : size - 1 - k)];
        unit = (unit << 8) | byte;
    }
    return unit;
}

bool isHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDFFF; }

// The bytes a unit of the charset takes.
int unitBytes(int charset) { return charset == kUtf32Le || charset == kUtf32Be ? 4 : 2; }

}  // namespace

QByteArray WideToSjis(QByteArrayView src, int charset) {
    const int size = unitBytes(charset);
    const bool big = bigEndian(charset);
    const auto* s = reinterpret_cast<const unsigned char*>(src.data());
    const qsizetype n = src.size();
    // A unit gives at most two bytes, "?" for a cut last unit one more.
    QByteArray out(n + 1, Qt::Uninitialized);
    char* o = out.data();
    qsizetype i = 0;
    if (n >= size && unitAt(s, 0, size, big) == 0xFEFF) i = size;
    for (; i + size <= n; i += size) {
        char32_t cp = unitAt(s, i, size, big);
        if (size == 2 && isHighSurrogate(cp) && i + 2 * size <= n) {
            const char32_t low = unitAt(s, i + size, size, big);
            // A character past the BMP has no CP932 form.
            if (low >= 0xDC00 && low <= 0xDFFF) {
                i += size;
                *o++ = '?';
                continue;
            }
        }
        if (cp < 0x80) {
            *o++ = static_cast<char>(cp);
            continue;
        }
        if (cp > 0xFFFF || isSurrogate(cp)) {
            *o++ = '?';
            continue;
        }
        const uint16_t sjis = detail::cp932OfCodePoint(static_cast<char16_t>(cp));
        if (sjis > 0xFF) *o++ = static_cast<char>(sjis >> 8);
        *o++ = static_cast<char>(sjis & 0xFF);
    }
    if (i < n) *o++ = '?';
    out.truncate(o - out.data());
    return out;
}

}  // namespace JConv
