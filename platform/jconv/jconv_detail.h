// Pieces shared by the converters of jconv.h.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace JConv::detail {

inline bool isSjisLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline bool isSjisTrail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }
inline bool isHalfwidthKana(unsigned char b) { return b >= 0xA1 && b <= 0xDF; }
inline bool isJisByte(unsigned char b) { return b >= 0x21 && b <= 0x7E; }
inline bool isEucByte(unsigned char b) { return b >= 0xA1 && b <= 0xFE; }

// Gathers 6-bit values into bytes: base64 and BinHex both carry three bytes
// in four values.
class SixBitUnpacker {
public:
    // Adds one value (0-63); true with the byte in out once a whole byte is in.
    bool push(int value, char& out) {
        bits_ = (bits_ << 6) | static_cast<unsigned int>(value);
        count_ += 6;
        if (count_ < 8) return false;
        count_ -= 8;
        out = static_cast<char>((bits_ >> count_) & 0xFF);
        return true;
    }
    void reset() {
        bits_ = 0;
        count_ = 0;
    }
    // No bits are waiting: the next four values make three whole bytes.
    bool atByteStart() const { return count_ == 0; }

private:
    unsigned int bits_ = 0;
    int count_ = 0;
};

// One JIS X 0208 pair (0x21-0x7E each) to its Shift-JIS pair; NEC row 13
// (0x2D) lands on CP932's 0x87 row by the same arithmetic.
inline void jisPairToSjis(unsigned char j1, unsigned char j2, char* out) {
    const unsigned char s1 = static_cast<unsigned char>(((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0));
    unsigned char s2;
    if (j1 & 1)
        s2 = static_cast<unsigned char>(j2 + (j2 >= 0x60 ? 0x20 : 0x1F));
    else
        s2 = static_cast<unsigned char>(j2 + 0x7E);
    out[0] = static_cast<char>(s1);
    out[1] = static_cast<char>(s2);
}

// The CP932 bytes of a BMP code point (one byte when below 0x100), the
// unmappable rule of Cp932::encode included.
uint16_t cp932OfCodePoint(char16_t c);

// Appends the Shift-JIS form of text in the named charset; false when iconv
// does not know the charset (nothing is appended then).
bool convertByIconv(const QByteArray& charset, QByteArrayView bytes, QByteArray& out);

// Appends decoded base64; characters outside the alphabet are skipped and "="
// ends a quantum.
void appendBase64Decoded(QByteArrayView src, QByteArray& out);

}  // namespace JConv::detail

namespace JConv::detail {

// base64 of the bytes: in lines of 76 characters with CR LF, or in one piece.
QByteArray base64Encoded(QByteArrayView src, bool inLines);

}  // namespace JConv::detail
