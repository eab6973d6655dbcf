/*
 * Turns the bytes xwd prints into an RGB32 QImage. XwdRootShot runs the tool on the display of the
 * given environment and hands its output to XwdImage, which checks the header before it reads
 * pixels through the header's colour masks. A run that fails and a dump of an unsupported form
 * both give a null image.
 */
#include "tests/support/xwd_image.h"

#include <QProcess>
#include <QtEndian>

namespace kivotest {

namespace {

// The header's fields, in order, as 32-bit big-endian words.
enum Field {
    kHeaderSize, kVersion, kFormat, kDepth, kWidth, kHeight, kXOffset, kByteOrder, kBitmapUnit, kBitOrder,
    kBitmapPad, kBitsPerPixel, kBytesPerLine, kVisualClass, kRedMask, kGreenMask, kBlueMask, kBitsPerRgb,
    kColourEntries, kColours, kFieldCount
};

// Counts the zero bits below the mask: 0xFF0000 gives 16, 0xFF gives 0. An empty mask ends the
// loop at once and gives 0.
int Shift(quint32 mask) {
    int shift = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++shift;
    return shift;
}

}  // namespace

QImage XwdImage(const QByteArray& dump) {
    if (dump.size() < kFieldCount * 4) return {};
    quint32 h[kFieldCount];
    for (int i = 0; i < kFieldCount; ++i) h[i] = qFromBigEndian<quint32>(dump.constData() + i * 4);
    // ZPixmap (2) of a TrueColor (4) or DirectColor (5) visual only.
    if (h[kVersion] != 7 || h[kFormat] != 2 || (h[kVisualClass] != 4 && h[kVisualClass] != 5)) return {};
    const int bpp = int(h[kBitsPerPixel]);
    if (bpp != 24 && bpp != 32) return {};
    // The pixels follow the header and a colour table of 12 bytes an entry: 100 header bytes and
    // 256 colours put them at 3172.
    const qint64 start = qint64(h[kHeaderSize]) + qint64(h[kColours]) * 12;
    const int width = int(h[kWidth]), height = int(h[kHeight]);
    const qint64 line = h[kBytesPerLine];
    if (width <= 0 || height <= 0 || start + line * height > dump.size() || line < qint64(width) * bpp / 8) return {};
    const bool msbFirst = h[kByteOrder] == 1;
    const int rs = Shift(h[kRedMask]), gs = Shift(h[kGreenMask]), bs = Shift(h[kBlueMask]);
    QImage image(width, height, QImage::Format_RGB32);
    const auto* bytes = reinterpret_cast<const uchar*>(dump.constData() + start);
    for (int y = 0; y < height; ++y) {
        const uchar* row = bytes + line * y;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uchar* p = row + x * (bpp / 8);
            quint32 v = 0;
            // The bytes 11 22 33 become 0x112233 with the most significant byte first, else
            // 0x332211.
            for (int b = 0; b < bpp / 8; ++b) v |= quint32(p[b]) << (msbFirst ? 8 * (bpp / 8 - 1 - b) : 8 * b);
            out[x] = qRgb(int((v & h[kRedMask]) >> rs), int((v & h[kGreenMask]) >> gs), int((v & h[kBlueMask]) >> bs));
        }
    }
    return image;
}

QImage XwdRootShot(const QProcessEnvironment& env) {
    QProcess xwd;
    xwd.setProcessEnvironment(env);
    xwd.start(QStringLiteral("xwd"), {QStringLiteral("-root"), QStringLiteral("-silent")});
    if (!xwd.waitForFinished(30000) || xwd.exitCode() != 0) return {};
    return XwdImage(xwd.readAllStandardOutput());
}

}  // namespace kivotest
