#include "platform/jconv/jconv.h"
#include "platform/jconv/jconv_detail.h"

#include <cstdint>
#include <cstring>

namespace JConv {
using namespace detail;

namespace {

struct Tally {
    qsizetype characters = 0;  // multi-byte characters read
    qsizetype errors = 0;      // bytes that fit no character
};

Tally sjisTally(const unsigned char* s, qsizetype n) {
    Tally t;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = s[i];
        if (b < 0x80) continue;
        if (isHalfwidthKana(b)) {
            ++t.characters;
        } else if (isSjisLead(b) && i + 1 < n && isSjisTrail(s[i + 1])) {
            ++t.characters;
            ++i;
        } else {
            ++t.errors;
        }
    }
    return t;
}

Tally eucTally(const unsigned char* s, qsizetype n) {
    Tally t;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = s[i];
        if (b < 0x80) continue;
        if (isEucByte(b) && i + 1 < n && isEucByte(s[i + 1])) {
            ++t.characters;
            ++i;
        } else if (b == 0x8E && i + 1 < n && isHalfwidthKana(s[i + 1])) {
            ++t.characters;
            ++i;
        } else if (b == 0x8F && i + 2 < n && isEucByte(s[i + 1]) && isEucByte(s[i + 2])) {
            ++t.characters;
            i += 2;
        } else {
            ++t.errors;
        }
    }
    return t;
}

Tally utf8Tally(const unsigned char* s, qsizetype n) {
    Tally t;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = s[i];
        if (b < 0x80) continue;
        int len = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) ok = (s[i + k] & 0xC0) == 0x80;
        if (ok) {
            ++t.characters;
            i += len - 1;
        } else {
            ++t.errors;
        }
    }
    return t;
}

bool hasJisEscape(const unsigned char* s, qsizetype n) {
    for (qsizetype i = 0; i + 2 < n; ++i) {
        const void* esc = std::memchr(s + i, 0x1B, size_t(n - 2 - i));
        if (!esc) return false;
        i = static_cast<const unsigned char*>(esc) - s;
        if (s[i + 1] == '$' || (s[i + 1] == '(' && (s[i + 2] == 'I' || s[i + 2] == 'J'))) return true;
    }
    return false;
}

// Eight bytes of 7-bit text without a NUL, the common case, passed at once.
bool plainWord(const unsigned char* s) {
    std::uint64_t w;
    std::memcpy(&w, s, sizeof w);
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    return (w & kHighs) == 0 && ((w - kOnes) & ~w & kHighs) == 0;
}

bool usable(const Tally& t) { return t.characters > 0 && t.errors * 50 <= t.characters; }

}  // namespace

int WhichEncode(QByteArrayView src) {
    const auto* s = reinterpret_cast<const unsigned char*>(src.data());
    const qsizetype n = src.size();
    if (n >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF) return kUtf8WithMark;
    // No Japanese charset starts with these bytes.
    if (n >= 4 && s[0] == 0xFF && s[1] == 0xFE && s[2] == 0 && s[3] == 0) return kUtf32Le;
    if (n >= 4 && s[0] == 0 && s[1] == 0 && s[2] == 0xFE && s[3] == 0xFF) return kUtf32Be;
    if (n >= 2 && s[0] == 0xFF && s[1] == 0xFE) return kUtf16Le;
    if (n >= 2 && s[0] == 0xFE && s[1] == 0xFF) return kUtf16Be;
    if (hasJisEscape(s, n)) return kJis;
    bool eightBit = false;
    bool sjisOnlyByte = false;  // 0x80-0xA0 other than EUC's 0x8E/0x8F
    for (qsizetype i = 0; i < n; ++i) {
        while (i + 8 <= n && plainWord(s + i)) i += 8;
        if (i >= n) break;
        if (s[i] == 0) return kUnknownCharset;  // binary data
        if (s[i] >= 0x80) {
            eightBit = true;
            if (s[i] <= 0xA0 && s[i] != 0x8E && s[i] != 0x8F) sjisOnlyByte = true;
        }
        if (eightBit && sjisOnlyByte) {
            // Both are known: only a NUL further on can change the answer.
            if (std::memchr(s + i + 1, 0, size_t(n - i - 1))) return kUnknownCharset;
            break;
        }
    }
    if (!eightBit) return kShiftJis;  // plain 7-bit text reads the same as Shift-JIS

    const Tally utf8 = utf8Tally(s, n);
    if (utf8.errors == 0) return kUtf8;
    const Tally sjis = sjisTally(s, n);
    const Tally euc = eucTally(s, n);
    // EUC-JP never uses 0x80-0xA0 (but 0x8E, 0x8F); Japanese Shift-JIS text
    // nearly always does (hiragana and katakana lead bytes 0x82, 0x83).
    if (euc.errors == 0 && !sjisOnlyByte) return kEucJp;
    if (sjis.errors == 0) return kShiftJis;
    if (euc.errors == 0) return kEucJp;
    // Broken text: the charset with the fewest bad bytes, when they are few.
    const Tally* best = &sjis;
    int code = kShiftJis;
    if (euc.errors < best->errors) { best = &euc; code = kEucJp; }
    if (utf8.errors < best->errors) { best = &utf8; code = kUtf8; }
    return usable(*best) ? code : kUnknownCharset;
}

}  // namespace JConv
