/*
 * Finds the bitmap images packed in a motion file's bytes and works out frame numbers, direction
 * groups and cell sizes. ScanBytes walks from one "BM" to the next, has readHeader check each
 * image and sorts it by bit depth into pictures or masks. The two lists are matched by position,
 * so a frame needs an entry in both. The functions share no state and leave the decoding of pixels
 * to their caller.
 */
#include "pet/motion/motion_file.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace MotionFile {

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr qint64 kPixelsOffsetAt = 10;
constexpr qint64 kBitCountAt = 28;
constexpr qint64 kInfoSizeAt = 14;
constexpr qint64 kWidthAt = 18;
constexpr qint64 kHeightAt = 22;
constexpr qint64 kCompressionAt = 30;
constexpr qint64 kImageSizeAt = 34;
constexpr qint64 kFileHeaderSize = 14;
constexpr quint32 kInfoHeaderSize = 40;
// Pixels stored as they are; run-length coded ones give their size.
constexpr quint32 kPlainPixels = 0;
constexpr quint32 kBitFields = 3;

// Checks no bounds itself: ScanBytes makes sure that 54 bytes follow the "B" before any field is
// read.
qint32 readInt32(const QByteArray& bytes, qint64 at) {
    return qFromLittleEndian<qint32>(reinterpret_cast<const uchar*>(bytes.constData() + at));
}

quint16 readUInt16(const QByteArray& bytes, qint64 at) {
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(bytes.constData() + at));
}

// The natural size when the info header is one we read and the pixels it
// promises lie inside the bitmap; false otherwise (a header alone claiming a
// large picture is no frame).
bool readHeader(const QByteArray& bytes, Bitmap& b) {
    const auto infoSize = quint32(readInt32(bytes, b.offset + kInfoSizeAt));
    if (infoSize < kInfoHeaderSize || infoSize > quint32(b.size - kFileHeaderSize)) return false;
    const qint32 width = readInt32(bytes, b.offset + kWidthAt);
    // A negative height marks a bitmap stored top row first. It is widened before abs because the
    // lowest 32-bit value has no positive counterpart.
    const qint64 height = std::abs(qint64(readInt32(bytes, b.offset + kHeightAt)));
    if (width <= 0 || width > kMaxSide || height <= 0 || height > kMaxSide) return false;
    const qint64 bitCount = readUInt16(bytes, b.offset + kBitCountAt);
    const auto compression = quint32(readInt32(bytes, b.offset + kCompressionAt));
    const qint64 pixelsAt = quint32(readInt32(bytes, b.offset + kPixelsOffsetAt));
    qint64 pixelBytes = 0;
    if (compression == kPlainPixels || compression == kBitFields) {
        if (bitCount == 0 || bitCount > 32) return false;
        // Rows are padded to 4 bytes: 50 pixels of 24 bits are 1200 bits, which take 38 words or
        // 152 bytes.
        pixelBytes = (qint64(width) * bitCount + 31) / 32 * 4 * height;
    } else {
        pixelBytes = quint32(readInt32(bytes, b.offset + kImageSizeAt));
        if (pixelBytes == 0) return false;
    }
    // The sum is made in 64 bits, so large header values cannot wrap round and pass.
    if (pixelsAt < kFileHeaderSize + infoSize || pixelsAt + pixelBytes > b.size) return false;
    b.width = width;
    b.height = int(height);
    return true;
}

}  // namespace

int Scan::frameCount() const { return int(std::min({pictures.size(), masks.size(), size_t(kMaxFrames)})); }

Scan ScanBytes(const QByteArray& bytes) {
    Scan scan;
    const qint64 length = bytes.size();
    qint64 p = 0;
    while (scan.frameCount() < kMaxFrames) {
        const qint64 q = bytes.indexOf("BM", p);
        if (q < 0) break;
        if (length - q < kHeadersSize) {
            scan.fault = QStringLiteral("a bitmap at %1 is cut short").arg(q);
            break;
        }
        const qint64 size = quint32(readInt32(bytes, q + 2));
        // A size of 0 would leave p where it is and the loop would find the same "BM" for ever.
        if (size < kHeadersSize || size > length - q) {
            scan.fault = QStringLiteral("a bitmap at %1 claims %2 bytes").arg(q).arg(size);
            break;
        }
        Bitmap b;
        b.offset = q;
        b.size = size;
        if (readHeader(bytes, b)) {
            // One bit per pixel marks a mask; any other depth is a picture.
            if (quint8(bytes[q + kBitCountAt]) == 1)
                scan.masks.push_back(b);
            else
                scan.pictures.push_back(b);
        }
        // Skips the whole image, even one that was refused, so a "BM" among its pixels is not
        // taken for a new start.
        p = q + size;
    }
    return scan;
}

int FramesThatFit(int count, int w, int h) {
    // At least 1, so a zero side cannot divide by zero. Cells of 1024 × 1024 pixels let 32 frames
    // fit.
    const qint64 cell = std::max<qint64>(1, qint64(w) * h);
    return int(std::min<qint64>(count, kMaxStripPixels / cell));
}

// Leading blanks are skipped and the first other character ends the number: "erw 12.pmo" gives 12,
// and no digits give 0. Three characters cannot overflow.
qint32 MotionNumber(const QString& name) {
    const QString part = name.mid(3, 3);
    int i = 0;
    while (i < part.size() && part[i] == QLatin1Char(' ')) ++i;
    qint32 n = 0;
    for (; i < part.size() && part[i] >= QLatin1Char('0') && part[i] <= QLatin1Char('9'); ++i)
        n = n * 10 + (part[i].unicode() - '0');
    return n;
}

// The match is exact, upper case included; any unlisted kind gets the last line's prefix and
// divisor.
Kind PetKindPrefixGet(const QString& petKind) {
    struct Row {
        const char* kind;
        const char* prefix;
        float divisor;
    };
    static const Row rows[] = {{"KAME", "erw", 20}, {"RABI", "fls", 12}, {"BEAR", "lpf", 16}, {"CAT", "row", 12},
                               {"DOGY", "gks", 12}, {"HAM", "sla", 20},  {"PENG", "ewq", 20}, {"MECA", "wos", 16},
                               {"UMA", "erp", 20},  {"KING", "sfd", 12}};
    for (const Row& r : rows)
        if (petKind == QLatin1String(r.kind)) return {QString::fromLatin1(r.prefix), r.divisor};
    return {QStringLiteral("fkd"), 16};
}

int FramesPerDirection(int motion, int frameCount) {
    int groups = 1;
    switch (motion) {
    case 1: case 2: case 3: case 8: case 19: case 24: case 25: case 28: groups = 4; break;
    case 9: groups = 3; break;
    case 13: case 16: case 18: case 21: case 31: groups = 2; break;
    default: break;
    }
    // The division drops a remainder: 10 frames in 4 groups give 2 each. With fewer frames than
    // groups the whole motion serves as one group.
    const int per = frameCount / groups;
    return per == 0 ? frameCount : per;
}

int CellSide(float sizeFactor, int naturalSide) {
    // Cut down twice, first to whole twips, then to pixels: 33 pixels at 0.5 are 247.5 twips, then
    // 247, then 16 pixels.
    const auto twips = qint64(std::trunc(sizeFactor * float(naturalSide * kTwipsPerPixel)));
    return int(twips / kTwipsPerPixel);
}

}  // namespace MotionFile
