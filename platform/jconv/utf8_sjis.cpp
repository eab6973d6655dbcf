#include "platform/cp932.h"
#include "platform/jconv/jconv.h"
#include "platform/jconv/jconv_detail.h"

#include <array>
#include <atomic>

namespace JConv {
namespace detail {

namespace {

// CP932 bytes of BMP code points, each asked of Cp932::encode the first time
// it is met, so that the mapping and its unmappable rule are the ones of the
// file boundary. Mail uses a few thousand distinct characters; 0 = not yet asked.
std::array<std::atomic<uint16_t>, 0x10000>& knownCodes() {
    static std::array<std::atomic<uint16_t>, 0x10000> table{};
    return table;
}

uint16_t askCp932(char16_t c) {
    if (c >= 0xD800 && c <= 0xDFFF) return '?';
    const QChar ch(c);
    const QByteArray bytes = Cp932::encode(QStringView(&ch, 1));
    if (bytes.size() == 2)
        return static_cast<uint16_t>((static_cast<unsigned char>(bytes[0]) << 8) | static_cast<unsigned char>(bytes[1]));
    return bytes.size() == 1 ? static_cast<unsigned char>(bytes[0]) : '?';
}

}  // namespace

uint16_t cp932OfCodePoint(char16_t c) {
    std::atomic<uint16_t>& slot = knownCodes()[c];
    uint16_t code = slot.load(std::memory_order_relaxed);
    if (code == 0) {
        code = askCp932(c);
        slot.store(code, std::memory_order_relaxed);
    }
    return code;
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
