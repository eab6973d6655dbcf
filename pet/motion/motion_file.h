// A pet's motion file: a run of bitmap file images ("BM", a 32-bit size),
// each either a frame picture or its one-bit mask, and the names, numbers
// and direction groups of the motion files of one pet kind.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace MotionFile {

// The fewest bytes a bitmap image can have: its two headers.
constexpr qint64 kHeadersSize = 54;
// No motion has more frames; a file that claims more is cut there.
constexpr int kMaxFrames = 256;
// No frame is wider or higher than this many pixels.
constexpr int kMaxSide = 1024;
// A motion file is no larger than this; a larger one is not read.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
// The cells of one motion file hold at most this many pixels in all (4
// bytes each): a file whose frames would need more keeps the frames that fit.
constexpr qint64 kMaxStripPixels = 32 * 1024 * 1024;

struct Bitmap {
    qint64 offset = 0;  // of "B" from the file's start
    qint64 size = 0;
    int width = 0;   // natural size
    int height = 0;
};

struct Scan {
    std::vector<Bitmap> pictures;
    std::vector<Bitmap> masks;
    // The smaller of the two counts, capped.
    int frameCount() const;
    // Why the scan stopped early, empty when it read to the end.
    QString fault;
};

// Scans the bytes: every "BM" the scan reaches starts a bitmap when its
// size covers its headers and stays inside the file; the scan goes on past
// the bitmap. A size that does not fit ends the scan there. A bitmap counts
// only when its header can be read (a size of 1 to kMaxSide a side) and its
// pixels lie inside its size.
Scan ScanBytes(const QByteArray& bytes);

// How many frames of w × h pixels fit in kMaxStripPixels, at most count.
int FramesThatFit(int count, int w, int h);

// The motion number of a file name: characters 4 to 6 as a decimal number.
qint32 MotionNumber(const QString& name);

// The file prefix of a pet kind and its speed divisor (the same for x and y).
struct Kind {
    QString prefix;
    float divisor = 16;
};
Kind PetKindPrefixGet(const QString& petKind);

// Frames of one direction group of a motion.
int FramesPerDirection(int motion, int frameCount);

// One frame's size at a size factor, kept a whole number of pixels.
int CellSide(float sizeFactor, int naturalSide);

}  // namespace MotionFile
