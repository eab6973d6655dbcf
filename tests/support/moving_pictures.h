// Small pictures that move for ever, as a newsletter sends them: a GIF, an
// APNG and a WebP of two frames (red, then blue) shown 20 ms each and looped
// without end, and an SVG picture turned by its own animation. Each is made
// here byte by byte (the toolkit writes none of the moving kinds), so a test
// knows what every byte says.
#pragma once

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <array>
#include <cstdint>
#include <initializer_list>

namespace kivotest::MovingPictures {

// The two frames' colours.
inline constexpr std::array<std::uint32_t, 2> kFrameColours{0xffcc0033u, 0xff0033ccu};
inline constexpr int kFrameMs = 20;

namespace detail {

inline QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (const int v : values) bytes += char(v & 0xff);
    return bytes;
}
inline QByteArray Le16(int v) { return Bytes({v, v >> 8}); }
inline QByteArray Le24(int v) { return Le16(v) + char((v >> 16) & 0xff); }
inline QByteArray Le32(std::uint32_t v) { return Le16(int(v & 0xffff)) + Le16(int(v >> 16)); }
inline QByteArray Be32(std::uint32_t v) {
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

inline std::uint32_t Crc32(const QByteArray& bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= std::uint8_t(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Bits put in from the lowest up, as GIF's and WebP's codes are.
struct LowBits {
    QByteArray bytes;
    int used = 8;
    void put(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            if (used == 8) {
                bytes += '\0';
                used = 0;
            }
            if ((value >> i) & 1u) bytes[bytes.size() - 1] = char(std::uint8_t(bytes.back()) | (1u << used));
            ++used;
        }
    }
};

// A GIF frame of `side`×`side` pixels all of palette entry `index` (of two):
// clear, the pixels one code each, end; a clear code before the table would
// grow past three bits keeps every code three bits wide.
inline QByteArray GifFrame(int side, int index) {
    LowBits bits;
    int sinceClear = 0;
    bits.put(4, 3);
    for (int pixel = 0; pixel < side * side; ++pixel) {
        if (sinceClear == 2) {
            bits.put(4, 3);
            sinceClear = 0;
        }
        bits.put(std::uint32_t(index), 3);
        ++sinceClear;
    }
    bits.put(5, 3);
    QByteArray frame;
    frame += "\x21\xf9\x04";
    frame += char(0x04);  // drawn over, not left
    frame += Le16(kFrameMs / 10);
    frame += QByteArray("\x00\x00", 2);
    frame += ',';
    frame += Le16(0) + Le16(0) + Le16(side) + Le16(side);
    frame += '\0';
    frame += char(2);  // the smallest code size
    for (qsizetype at = 0; at < bits.bytes.size(); at += 255) {
        const QByteArray block = bits.bytes.mid(at, 255);
        frame += char(block.size());
        frame += block;
    }
    frame += '\0';
    return frame;
}

inline QByteArray PngChunk(const char* type, const QByteArray& data) {
    const QByteArray typed = QByteArray(type) + data;
    return Be32(std::uint32_t(data.size())) + typed + Be32(Crc32(typed));
}

// The zlib stream of a PNG frame's rows (filter 0, RGBA pixels).
inline QByteArray PngRows(int side, std::uint32_t argb) {
    QByteArray rows;
    for (int y = 0; y < side; ++y) {
        rows += '\0';
        for (int x = 0; x < side; ++x) {
            rows += char((argb >> 16) & 0xff);
            rows += char((argb >> 8) & 0xff);
            rows += char(argb & 0xff);
            rows += char(argb >> 24);
        }
    }
    // qCompress puts the length first, then a zlib stream.
    return qCompress(rows).mid(4);
}

inline QByteArray Be16(int v) { return Bytes({v >> 8, v}); }

// A frame control: the whole picture, kFrameMs shown, drawn over nothing.
inline QByteArray ApngFrameControl(int sequence, int side) {
    return Be32(std::uint32_t(sequence)) + Be32(std::uint32_t(side)) + Be32(std::uint32_t(side)) + Be32(0) + Be32(0) +
           Be16(kFrameMs) + Be16(1000) + QByteArray(2, '\0');
}

// A lossless WebP frame of one colour: every code a single symbol, so the
// pixels take no bits at all.
inline QByteArray WebpLossless(int side, std::uint32_t argb) {
    LowBits bits;
    bits.put(0x2f, 8);
    bits.put(std::uint32_t(side - 1), 14);
    bits.put(std::uint32_t(side - 1), 14);
    bits.put(0, 1);  // no alpha used
    bits.put(0, 3);  // version
    bits.put(0, 1);  // no transform
    bits.put(0, 1);  // no colour cache
    bits.put(0, 1);  // no meta codes
    // Green, red, blue, alpha, distance: one symbol each, of eight bits.
    const std::array<std::uint32_t, 5> symbols{(argb >> 8) & 0xff, (argb >> 16) & 0xff, argb & 0xff, argb >> 24, 0};
    for (const std::uint32_t symbol : symbols) {
        bits.put(1, 1);  // simple code
        bits.put(0, 1);  // one symbol
        bits.put(1, 1);  // of eight bits
        bits.put(symbol, 8);
    }
    return bits.bytes;
}

inline QByteArray RiffChunk(const char* type, const QByteArray& data) {
    QByteArray chunk = QByteArray(type) + Le32(std::uint32_t(data.size())) + data;
    if (data.size() % 2) chunk += '\0';
    return chunk;
}

}  // namespace detail

// An animated GIF of `side`×`side` pixels, looped for ever.
inline QByteArray Gif(int side = 2) {
    using namespace detail;
    QByteArray gif = "GIF89a";
    gif += Le16(side) + Le16(side);
    gif += char(0x80);  // a global table of two colours
    gif += QByteArray("\0\0", 2);
    for (const std::uint32_t c : kFrameColours) {
        gif += char((c >> 16) & 0xff);
        gif += char((c >> 8) & 0xff);
        gif += char(c & 0xff);
    }
    gif += QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    gif += GifFrame(side, 0) + GifFrame(side, 1);
    gif += ';';
    return gif;
}

// An animated PNG of `side`×`side` pixels, looped for ever; its first frame
// is the picture's default one.
inline QByteArray Apng(int side = 2) {
    using namespace detail;
    QByteArray png = "\x89PNG\r\n\x1a\n";
    png += PngChunk("IHDR", Be32(std::uint32_t(side)) + Be32(std::uint32_t(side)) + QByteArray("\x08\x06\x00\x00\x00", 5));
    png += PngChunk("acTL", Be32(2) + Be32(0));
    png += PngChunk("fcTL", ApngFrameControl(0, side));
    png += PngChunk("IDAT", PngRows(side, kFrameColours[0]));
    png += PngChunk("fcTL", ApngFrameControl(1, side));
    png += PngChunk("fdAT", Be32(2) + PngRows(side, kFrameColours[1]));
    png += PngChunk("IEND", {});
    return png;
}

// An animated WebP of `side`×`side` pixels, looped for ever.
inline QByteArray Webp(int side = 2) {
    using namespace detail;
    QByteArray body = "WEBP";
    body += RiffChunk("VP8X", QByteArray(1, char(0x02)) + QByteArray(3, '\0') + Le24(side - 1) + Le24(side - 1));
    body += RiffChunk("ANIM", Le32(0xffffffffu) + Le16(0));
    for (const std::uint32_t c : kFrameColours)
        body += RiffChunk("ANMF", Le24(0) + Le24(0) + Le24(side - 1) + Le24(side - 1) + Le24(kFrameMs) + char(0x02) +
                                      RiffChunk("VP8L", WebpLossless(side, c)));
    return "RIFF" + Le32(std::uint32_t(body.size())) + body;
}

// An SVG picture whose square turns for ever by its own animation (SMIL) and
// whose circle pulses by a CSS one.
inline QByteArray Svg() {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\">"
           "<style>@keyframes p{to{r:10px}}circle{animation:p 0.1s infinite alternate}</style>"
           "<rect x=\"50\" y=\"50\" width=\"100\" height=\"100\" fill=\"#c03\">"
           "<animateTransform attributeName=\"transform\" type=\"rotate\" from=\"0 100 100\" to=\"360 100 100\" "
           "dur=\"0.2s\" repeatCount=\"indefinite\"/></rect>"
           "<circle cx=\"100\" cy=\"100\" r=\"40\" fill=\"#03c\"/></svg>";
}

}  // namespace kivotest::MovingPictures
