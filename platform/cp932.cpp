#include "platform/cp932.h"

#include <iconv.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace Cp932 {
namespace {

// One conversion descriptor per thread and direction: opening iconv is far
// dearer than a conversion of one table cell.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    iconv_t handle() {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        return cd_;
    }

private:
    iconv_t cd_;
};

Converter& toUtf16() {
    thread_local Converter c("UTF-16LE", "CP932");
    return c;
}

Converter& fromUtf16() {
    thread_local Converter c("CP932", "UTF-16LE");
    return c;
}

bool isAscii(QByteArrayView bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool isAscii(QStringView text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80) return false;
    return true;
}

// Code points that CP932 lacks but whose glyph it has under another code point.
char16_t cp932Equivalent(char16_t c) {
    switch (c) {
    case 0x301C: return 0xFF5E;  // WAVE DASH -> FULLWIDTH TILDE
    case 0x2016: return 0x2225;  // DOUBLE VERTICAL LINE -> PARALLEL TO
    case 0x2212: return 0xFF0D;  // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS
    case 0x00A2: return 0xFFE0;  // CENT SIGN
    case 0x00A3: return 0xFFE1;  // POUND SIGN
    case 0x00AC: return 0xFFE2;  // NOT SIGN
    case 0x2014: return 0x2015;  // EM DASH -> HORIZONTAL BAR
    default: return 0;
    }
}

// Decoding through the converter: one undecodable byte becomes U+FFFD.
QString decodeWithConverter(QByteArrayView bytes) {
    iconv_t cd = toUtf16().handle();
    QString out(bytes.size(), Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* dst = reinterpret_cast<char*>(out.data());
    size_t dstLeft = static_cast<size_t>(out.size()) * 2;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) break;  // cannot happen: CP932 never yields more units than bytes
        // EILSEQ or EINVAL: one undecodable byte becomes U+FFFD.
        if (dstLeft < 2) break;
        const char16_t replacement = 0xFFFD;
        memcpy(dst, &replacement, 2);
        dst += 2;
        dstLeft -= 2;
        ++in;
        --inLeft;
    }
    out.truncate(static_cast<qsizetype>((dst - reinterpret_cast<char*>(out.data())) / 2));
    return out;
}

// What the converter makes of every byte alone and of every lead byte with
// every byte after it, asked once: a mail's text decodes through the table
// many times faster than through the converter, with the same result.
class DecodeTable {
public:
    static constexpr char16_t kNone = 0xFFFF;  // CP932 never decodes to U+FFFF

    DecodeTable() {
        single_.fill(kNone);
        pair_.fill(kNone);
        iconv_t cd = toUtf16().handle();
        if (cd == reinterpret_cast<iconv_t>(-1)) return;
        usable_ = true;
        for (int b = 0; b < 256 && usable_; ++b) {
            const char one[1] = {static_cast<char>(b)};
            char16_t unit = kNone;
            const int got = convert(cd, one, 1, unit);
            if (got == 1) single_[b] = unit;
            lead_[b] = got == 0 && errno == EINVAL;
            usable_ = got != 2;
        }
        for (int lead = 0; lead < 256 && usable_; ++lead) {
            if (!lead_[lead]) continue;
            for (int trail = 0; trail < 256 && usable_; ++trail) {
                const char two[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                char16_t unit = kNone;
                const int got = convert(cd, two, 2, unit);
                if (got == 1) pair_[lead * 256 + trail] = unit;
                usable_ = got != 2;
            }
        }
    }

    bool usable() const { return usable_; }

    QString decode(QByteArrayView bytes) const {
        QString out(bytes.size(), Qt::Uninitialized);
        char16_t* dst = reinterpret_cast<char16_t*>(out.data());
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
        const qsizetype size = bytes.size();
        qsizetype made = 0;
        for (qsizetype at = 0; at < size;) {
            const unsigned char b = in[at];
            if (b < 0x80) {
                dst[made++] = b;
                ++at;
                continue;
            }
            char16_t unit = single_[b];
            qsizetype used = 1;
            if (lead_[b] && at + 1 < size && pair_[b * 256 + in[at + 1]] != kNone) {
                unit = pair_[b * 256 + in[at + 1]];
                used = 2;
            }
            dst[made++] = unit == kNone ? char16_t(0xFFFD) : unit;
            at += used;
        }
        out.truncate(made);
        return out;
    }

private:
    // Units made from the whole input: 1 for one unit, 0 for none (errno
    // tells why), 2 for anything the table cannot hold.
    static int convert(iconv_t cd, const char* bytes, size_t size, char16_t& unit) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char16_t units[4];
        char* in = const_cast<char*>(bytes);
        size_t inLeft = size;
        char* dst = reinterpret_cast<char*>(units);
        size_t dstLeft = sizeof units;
        const size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        const size_t made = (sizeof units - dstLeft) / 2;
        if (r == static_cast<size_t>(-1)) return made == 0 ? 0 : 2;
        if (inLeft != 0 || made != 1 || units[0] == kNone) return 2;
        unit = units[0];
        return 1;
    }

    std::array<char16_t, 256> single_{};
    std::array<bool, 256> lead_{};
    std::array<char16_t, 256 * 256> pair_{};
    bool usable_ = false;
};

}  // namespace

QString decode(QByteArrayView bytes) {
    if (isAscii(bytes)) return QString::fromLatin1(bytes.data(), bytes.size());
    static const DecodeTable table;
    return table.usable() ? table.decode(bytes) : decodeWithConverter(bytes);
}

namespace {

QByteArray encodeWithConverter(QStringView text);

// Converts one UTF-16 unit (or surrogate pair) that iconv refused.
void appendFallback(QByteArray& out, const char16_t* unit, size_t unitsLeft, size_t* consumed) {
    *consumed = 1;
    if (QChar::isHighSurrogate(unit[0]) && unitsLeft > 1 && QChar::isLowSurrogate(unit[1]))
        *consumed = 2;
    if (char16_t eq = cp932Equivalent(unit[0])) {
        out += encodeWithConverter(QStringView(&eq, 1));
        return;
    }
    out += '?';
}

QByteArray encodeWithConverter(QStringView text) {
    iconv_t cd = fromUtf16().handle();
    QByteArray out;
    out.reserve(text.size() * 2);
    const char16_t* units = text.utf16();
    size_t unitsLeft = static_cast<size_t>(text.size());
    char buffer[4096];
    while (unitsLeft > 0) {
        char* in = reinterpret_cast<char*>(const_cast<char16_t*>(units));
        size_t inLeft = unitsLeft * 2;
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, dst - buffer);
        const size_t done = unitsLeft - inLeft / 2;
        units += done;
        unitsLeft -= done;
        if (r != static_cast<size_t>(-1) || unitsLeft == 0) continue;
        if (errno == E2BIG) continue;  // buffer full: go on with the rest
        size_t consumed = 1;
        appendFallback(out, units, unitsLeft, &consumed);
        units += consumed;
        unitsLeft -= consumed;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

// The bytes of one UTF-16 unit that is no surrogate, asked of the converter
// once: CP932 encodes one character at a time, the same wherever it
// stands. (size << 16) | (first << 8) | second; 0 when not asked yet.
std::uint32_t unitBytes(char16_t unit) {
    static std::array<std::atomic<std::uint32_t>, 0x10000> codes{};
    std::uint32_t code = codes[unit].load(std::memory_order_relaxed);
    if (code != 0) return code;
    const QByteArray bytes = encodeWithConverter(QStringView(&unit, 1));
    if (bytes.size() == 1)
        code = (1u << 16) | (std::uint32_t(std::uint8_t(bytes[0])) << 8);
    else if (bytes.size() == 2)
        code = (2u << 16) | (std::uint32_t(std::uint8_t(bytes[0])) << 8) | std::uint8_t(bytes[1]);
    else
        return 0;  // CP932 has no longer form: left to the converter
    codes[unit].store(code, std::memory_order_relaxed);
    return code;
}

}  // namespace

qsizetype encodeInto(QStringView text, char* out) {
    char* at = out;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            *at++ = char(unit);
            continue;
        }
        const std::uint32_t code = QChar::isSurrogate(unit) ? 0 : unitBytes(unit);
        if (code == 0) {
            // A surrogate (a pair or half of one becomes one "?"): the rest
            // goes through the converter.
            const QByteArray rest = encodeWithConverter(text.sliced(i));
            std::memcpy(at, rest.constData(), size_t(rest.size()));
            return (at - out) + rest.size();
        }
        *at++ = char(code >> 8);
        if ((code >> 16) == 2) *at++ = char(code);
    }
    return at - out;
}

QByteArray encode(QStringView text) {
    if (isAscii(text)) {
        QByteArray out(text.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i) out[i] = static_cast<char>(text[i].unicode());
        return out;
    }
    QByteArray out(2 * text.size(), Qt::Uninitialized);
    out.truncate(encodeInto(text, out.data()));
    return out;
}

qsizetype encodedSize(QStringView text) {
    // Each character's size, asked of encode() once: CP932 encodes one
    // character at a time, the same wherever it stands (0: not asked yet).
    static std::array<std::atomic<unsigned char>, 0x10000> sizes{};
    qsizetype total = 0;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit < 0x80) {
            ++total;
            continue;
        }
        if (QChar::isSurrogate(unit)) return encode(text).size();  // a pair is one "?"
        unsigned char size = sizes[unit].load(std::memory_order_relaxed);
        if (size == 0) {
            size = static_cast<unsigned char>(encode(QStringView(&unit, 1)).size());
            sizes[unit].store(size, std::memory_order_relaxed);
        }
        total += size;
    }
    return total;
}

bool canEncode(QStringView text) {
    if (isAscii(text)) return true;
    iconv_t cd = fromUtf16().handle();
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.utf16()));
    size_t inLeft = static_cast<size_t>(text.size()) * 2;
    char buffer[4096];
    while (inLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        if (iconv(cd, &in, &inLeft, &dst, &dstLeft) == static_cast<size_t>(-1) && errno != E2BIG)
            return false;
    }
    return true;
}

}  // namespace Cp932
