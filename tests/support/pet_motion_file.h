// Small motion files for the desktop pet's tests: a run of bitmap images,
// frame pictures (24 bits) and their one-bit masks, as the pet reads them.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtEndian>

namespace kivotest {

inline void PutLe32(QByteArray& b, int at, quint32 v) { qToLittleEndian(v, reinterpret_cast<uchar*>(b.data() + at)); }
inline void PutLe16(QByteArray& b, int at, quint16 v) { qToLittleEndian(v, reinterpret_cast<uchar*>(b.data() + at)); }

// One bitmap file image, w × h. A picture is filled with the colour, the
// pet (a frame inside a white border one pixel wide) black in the mask.
inline QByteArray PetBitmap(int w, int h, bool mask, quint32 rgb = 0x3080F0) {
    const int bpp = mask ? 1 : 24;
    const int palette = mask ? 8 : 0;
    const int stride = ((w * bpp + 31) / 32) * 4;
    const int header = 14 + 40 + palette;
    QByteArray b(header + stride * h, '\0');
    b[0] = 'B';
    b[1] = 'M';
    PutLe32(b, 2, quint32(b.size()));
    PutLe32(b, 10, quint32(header));
    PutLe32(b, 14, 40);
    PutLe32(b, 18, quint32(w));
    PutLe32(b, 22, quint32(h));
    PutLe16(b, 26, 1);
    PutLe16(b, 28, quint16(bpp));
    PutLe32(b, 34, quint32(stride * h));
    if (mask) {
        // Colour 0 black (the pet), 1 white (not the pet).
        PutLe32(b, 54, 0x000000);
        PutLe32(b, 58, 0xFFFFFF);
    }
    for (int y = 0; y < h; ++y) {
        char* row = b.data() + header + y * stride;
        for (int x = 0; x < w; ++x) {
            if (mask) {
                const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                if (border) row[x / 8] = char(quint8(row[x / 8]) | (0x80 >> (x % 8)));
            } else {
                row[x * 3] = char(rgb & 0xFF);
                row[x * 3 + 1] = char((rgb >> 8) & 0xFF);
                row[x * 3 + 2] = char((rgb >> 16) & 0xFF);
            }
        }
    }
    return b;
}

// A motion file of so many pictures and masks, picture k before mask k,
// the extra ones of either kind at the end.
inline QByteArray PetMotionBytes(int pictures, int masks, int w = 40, int h = 30) {
    QByteArray out;
    for (int k = 0; k < std::max(pictures, masks); ++k) {
        if (k < pictures) out += PetBitmap(w, h, false, 0x3080F0 + quint32(k) * 0x100800);
        if (k < masks) out += PetBitmap(w, h, true);
    }
    return out;
}

// Writes the motion files of a pet kind's prefix into the plug-in folder of
// the pet folder: one file for each motion number given.
inline bool PetMotionFilesWrite(const QString& petFolder, const QString& prefix, std::initializer_list<int> motions,
                                int frames = 8, int w = 40, int h = 30) {
    const QString folder = petFolder + QStringLiteral("プラグインフォルダ/");
    if (!QDir().mkpath(folder)) return false;
    for (int m : motions) {
        QFile f(folder + prefix + QStringLiteral("%1.pmo").arg(m, 3, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly) || f.write(PetMotionBytes(frames, frames, w, h)) < 0) return false;
    }
    return true;
}

}  // namespace kivotest
