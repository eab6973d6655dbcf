#include "platform/cp932.h"
#include "platform/jconv/jconv.h"
#include "platform/jconv/jconv_detail.h"

#include <array>

namespace JConv {
namespace detail {

namespace {

// CP932 bytes of every BMP code point, taken once from Cp932::encode so that
// the mapping and its unmappable rule are the ones of the file boundary.
class Cp932Table {
public:
    Cp932Table() {
        QString all;
        all.reserve(0x10000);
        for (int c = 1; c < 0x10000; ++c)
            all.append(QChar(c >= 0xD800 && c <= 0xDFFF ? u'?' : char16_t(c)));
        const QByteArray bytes = Cp932::encode(all);
        qsizetype k = 0;
        for (int c = 1; c < 0x10000 && k < bytes.size(); ++c) {
            const auto b = static_cast<unsigned char>(bytes[k]);
            if (isSjisLead(b) && k + 1 < bytes.size()) {
                table_[c] = static_cast<uint16_t>((b << 8) | static_cast<unsigned char>(bytes[k + 1]));
                k += 2;
            } else {
                table_[c] = b;
                k += 1;
            }
        }
        for (int c = 0xD800; c <= 0xDFFF; ++c) table_[c] = '?';
    }
    uint16_t operator[](char16_t c) const { return table_[c]; }

private:
    std::array<uint16_t, 0x10000> table_{};
};

}  // namespace

uint16_t cp932OfCodePoint(char16_t c) {
    static const Cp932Table table;
    return table[c];
}

}  // namespace detail

namespace {

inline bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

QByteArray UTF8ToSjis(QByteArrayView src) {
    QByteArray out(src.size(), Qt::Uninitialized);
    char* o = out.data();
    const auto* s = reinterpret_cast<const unsigned char*>(src.data());
    const qsizetype n = src.size();
    qsizetype i = 0;
    if (n >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF) i = 3;
    while (i < n) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            *o++ = static_cast<char>(b);
            ++i;
            continue;
        }
        char32_t cp = 0;
        int len = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            cp = b & 0x1F;
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            cp = b & 0x0F;
            len = 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            cp = b & 0x07;
            len = 4;
        }
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            ok = isContinuation(s[i + k]);
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (ok && len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (ok && len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ok = false;
        if (!ok) {  // a broken sequence: one "?" and go on at the next byte that may start one
            *o++ = '?';
            ++i;
            while (i < n && isContinuation(s[i])) ++i;
            continue;
        }
        i += len;
        if (cp > 0xFFFF) {
            *o++ = '?';
            continue;
        }
        const uint16_t sjis = detail::cp932OfCodePoint(static_cast<char16_t>(cp));
        if (sjis > 0xFF) *o++ = static_cast<char>(sjis >> 8);
        *o++ = static_cast<char>(sjis & 0xFF);
    }
    out.truncate(o - out.data());
    return out;
}

}  // namespace JConv
