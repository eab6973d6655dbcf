/*
 * Decodes the body of a mail part from base64, BinHex 4.0 or uuencode, as the code passed to
 * BASE64ToChar selects; another code returns the bytes unchanged. BinHex runs in stages:
 * characters to packed bytes, run-length expansion, then cutting the data fork out of the
 * resulting stream. Uuencode is read line by line. Damaged or shortened input raises no error: the
 * decoders return what they could read, or nothing.
 */
#include "platform/jconv/jconv.h"
#include "platform/jconv/jconv_detail.h"

#include <array>

namespace JConv {

namespace {

constexpr char kBinHexAlphabet[] = "!\"#$%&'()*+,-012345689@ABCDEFGHIJKLMNPQRSTUVXYZ[`abcdefhijklmpqr";
constexpr unsigned char kRunMarker = 0x90;

// The 8-bit stream of BinHex 4.0: the characters between the first ":" that
// opens a line and the next ":", six bits each, run-length markers expanded.
QByteArray binHexStream(QByteArrayView src) {
    std::array<signed char, 256> value{};
    value.fill(-1);
    for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(kBinHexAlphabet[i])] = static_cast<signed char>(i);

    qsizetype start = -1;
    for (qsizetype i = 0; i < src.size(); ++i) {
        // The colon must open a line, so one inside preceding prose does not start the data.
        if (src[i] == ':' && (i == 0 || src[i - 1] == '\n' || src[i - 1] == '\r')) {
            start = i + 1;
            break;
        }
    }
    if (start < 0) return {};

    QByteArray packed;
    detail::SixBitUnpacker unpacker;
    for (qsizetype i = start; i < src.size() && src[i] != ':'; ++i) {
        const int v = value[static_cast<unsigned char>(src[i])];
        if (v < 0) continue;  // line breaks and blanks
        char byte;
        if (unpacker.push(v, byte)) packed.append(byte);
    }

    QByteArray out;
    out.reserve(packed.size());
    for (qsizetype i = 0; i < packed.size(); ++i) {
        const auto b = static_cast<unsigned char>(packed[i]);
        // A marker as the very last byte has no count after it and is kept as data.
        if (b != kRunMarker || i + 1 >= packed.size()) {
            out.append(static_cast<char>(b));
            continue;
        }
        const auto repeat = static_cast<unsigned char>(packed[++i]);
        // The count includes the byte already written: 0x41 0x90 0x05 gives five 0x41, four of
        // them added here. A count of 0 stands for a literal 0x90, and a run with nothing before
        // it is dropped.
        if (repeat == 0)
            out.append(static_cast<char>(kRunMarker));
        else if (!out.isEmpty())
            out.append(repeat - 1, out.back());
    }
    return out;
}

// The caller must make sure that four bytes exist from at. Going through unsigned char keeps bytes
// from 0x80 up from sign-extending over the higher ones.
quint32 bigEndian32(const QByteArray& b, qsizetype at) {
    return (static_cast<quint32>(static_cast<unsigned char>(b[at])) << 24) |
           (static_cast<quint32>(static_cast<unsigned char>(b[at + 1])) << 16) |
           (static_cast<quint32>(static_cast<unsigned char>(b[at + 2])) << 8) |
           static_cast<quint32>(static_cast<unsigned char>(b[at + 3]));
}

// The data fork of a BinHex 4.0 file; empty when its header is cut short.
QByteArray binHexDataFork(QByteArrayView src) {
    const QByteArray stream = binHexStream(src);
    if (stream.isEmpty()) return {};
    const int nameLength = static_cast<unsigned char>(stream[0]);
    // name, version byte, type, creator, flags, data length, resource length, CRC
    const qsizetype lengthAt = 1 + nameLength + 1 + 4 + 4 + 2;
    // With an 8-byte name, lengthAt is 20 and dataAt is 30.
    const qsizetype dataAt = lengthAt + 4 + 4 + 2;
    if (stream.size() < dataAt) return {};
    const quint32 dataLength = bigEndian32(stream, lengthAt);
    // The stated length is capped at what arrived, so a cut file yields its beginning.
    return stream.mid(dataAt, std::min<qsizetype>(dataLength, stream.size() - dataAt));
}

// The mask makes both the blank and "`" zero; "M" gives 0x4D - 0x20 = 45, the byte count of a full
// line.
inline int uuValue(char c) { return (static_cast<unsigned char>(c) - 0x20) & 0x3F; }

QByteArray uuDecoded(QByteArrayView src) {
    QByteArray out;
    out.reserve(src.size() * 3 / 4);
    // Without a "begin" line the whole input is taken as body; with one, text before it is
    // ignored.
    const bool hasBegin = src.startsWith("begin ") || src.indexOf("\nbegin ") >= 0 || src.indexOf("\rbegin ") >= 0;
    bool inBody = !hasBegin;
    qsizetype pos = 0;
    // Lines end in LF, CR LF, CR or LF CR: either byte ends one, and the
    // empty lines between are passed over.
    while (pos < src.size()) {
        qsizetype end = pos;
        while (end < src.size() && src[end] != '\n' && src[end] != '\r') ++end;
        const QByteArrayView line = src.sliced(pos, end - pos);
        pos = end + 1;
        if (!inBody) {
            inBody = line.startsWith("begin ");
            continue;
        }
        if (line.isEmpty()) continue;
        // Must come before the count is read, since "e" would otherwise pass for a count of 5.
        if (line == "end") break;
        const int count = uuValue(line[0]);
        if (count == 0) {
            if (hasBegin) break;  // the closing "`" line
            continue;
        }
        int written = 0;
        for (qsizetype k = 1; written < count; k += 4) {
            // Characters missing at the end of a line count as zero, the value of a blank, so
            // lines that lost trailing blanks still give their full count.
            auto at = [&](qsizetype j) { return j < line.size() ? uuValue(line[j]) : 0; };
            const int c0 = at(k), c1 = at(k + 1), c2 = at(k + 2), c3 = at(k + 3);
            const char bytes[3] = {static_cast<char>((c0 << 2) | (c1 >> 4)),
                                   static_cast<char>(((c1 & 0xF) << 4) | (c2 >> 2)),
                                   static_cast<char>(((c2 & 0x3) << 6) | c3)};
            // The count cuts off padding in the last group. "#0V%T" has count 3 and values 16, 54,
            // 5, 52, which give the bytes "Cat".
            for (int b = 0; b < 3 && written < count; ++b, ++written) out.append(bytes[b]);
        }
    }
    return out;
}

}  // namespace

QByteArray BASE64ToChar(QByteArrayView src, int code) {
    switch (code) {
    case kBase64: {
        QByteArray out;
        detail::appendBase64Decoded(src, out);
        return out;
    }
    case kBinHex: return binHexDataFork(src);
    case kUuencode: return uuDecoded(src);
    default: return src.toByteArray();
    }
}

}  // namespace JConv
