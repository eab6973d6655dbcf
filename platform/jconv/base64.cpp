/*
 * Decodes and encodes base64 by table lookup. Decoding appends to the caller's array, taking four
 * letters at a time while they are unbroken and falling back to SixBitUnpacker around line breaks,
 * padding and stray characters. Encoding builds a new array, with or without line ends, and
 * CharToBASE64 is its form with lines.
 */
#include "platform/jconv/jconv.h"
#include "platform/jconv/jconv_detail.h"

#include <array>

namespace JConv {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

struct DecodeTable {
    std::array<signed char, 256> value{};
    constexpr DecodeTable() {
        // -1 marks a byte outside the alphabet, so the decoder tells it from the valid values 0-63
        // by its sign.
        for (auto& v : value) v = -1;
        for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    }
};
constexpr DecodeTable kDecode;

constexpr int kLineChars = 76;

}  // namespace

namespace detail {

void appendBase64Decoded(QByteArrayView src, QByteArray& out) {
    const qsizetype start = out.size();
    // Room for the largest result, as the loop writes through a bare pointer without checking; the
    // final truncate cuts the surplus.
    out.resize(start + src.size() * 3 / 4 + 3);
    char* o = out.data() + start;
    SixBitUnpacker unpacker;
    const auto* s = reinterpret_cast<const unsigned char*>(src.data());
    const qsizetype n = src.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Four letters of the alphabet on a byte start are three bytes at once.
        while (i + 4 <= n && unpacker.atByteStart()) {
            const int v0 = kDecode.value[s[i]], v1 = kDecode.value[s[i + 1]];
            const int v2 = kDecode.value[s[i + 2]], v3 = kDecode.value[s[i + 3]];
            // One -1 among the four makes the OR negative, so a single test sends the group to the
            // slow path below.
            if ((v0 | v1 | v2 | v3) < 0) break;
            const unsigned int v = (unsigned(v0) << 18) | (unsigned(v1) << 12) | (unsigned(v2) << 6) | unsigned(v3);
            o[0] = static_cast<char>(v >> 16);
            o[1] = static_cast<char>(v >> 8);
            o[2] = static_cast<char>(v);
            o += 3;
            i += 4;
        }
        if (i >= n) break;
        const char c = static_cast<char>(s[i]);
        if (c == '=') {
            unpacker.reset();  // padding ends the quantum; what follows starts afresh
            continue;
        }
        const int v = kDecode.value[static_cast<unsigned char>(c)];
        if (v < 0) continue;
        // "TQ==" gives 12 bits: one byte comes out, and the 4 left over are dropped by the reset
        // at "=".
        if (unpacker.push(v, *o)) ++o;
    }
    out.truncate(o - out.data());
}

QByteArray base64Encoded(QByteArrayView src, bool inLines) {
    QByteArray out;
    const qsizetype encoded = (src.size() + 2) / 3 * 4;
    // Each full line takes a CR LF, and one more is for a short last line: 58 bytes make 80
    // characters and two line ends.
    out.reserve(encoded + (encoded / kLineChars + 1) * 2);
    const auto* s = reinterpret_cast<const unsigned char*>(src.data());
    int lineLength = 0;
    auto put = [&](char c) {
        out.append(c);
        if (inLines && ++lineLength == kLineChars) {
            out.append("\r\n", 2);
            lineLength = 0;
        }
    };
    qsizetype i = 0;
    for (; i + 2 < src.size(); i += 3) {
        const unsigned int v = (s[i] << 16) | (s[i + 1] << 8) | s[i + 2];
        put(kAlphabet[(v >> 18) & 63]);
        put(kAlphabet[(v >> 12) & 63]);
        put(kAlphabet[(v >> 6) & 63]);
        put(kAlphabet[v & 63]);
    }
    const qsizetype rest = src.size() - i;
    // One byte left over gives two letters and "==", two give three and "=": 0x4D becomes "TQ==".
    if (rest > 0) {
        const unsigned int v = (s[i] << 16) | (rest > 1 ? s[i + 1] << 8 : 0);
        put(kAlphabet[(v >> 18) & 63]);
        put(kAlphabet[(v >> 12) & 63]);
        put(rest > 1 ? kAlphabet[(v >> 6) & 63] : '=');
        put('=');
    }
    // Zero after a line that put has just closed (57 bytes fill exactly 76 characters) and
    // whenever inLines is false, so no extra line end is added.
    if (lineLength > 0) out.append("\r\n", 2);
    return out;
}

}  // namespace detail

QByteArray CharToBASE64(QByteArrayView src) { return detail::base64Encoded(src, true); }

}  // namespace JConv
