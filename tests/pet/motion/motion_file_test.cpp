// Motion files: the scan of their bitmaps, broken sizes, names and kinds.
#include "pet/motion/motion_file.h"
#include "tests/pet/form/pet_fixture.h"
#include "tests/support/pet_motion_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRect>

namespace {

using kivotest::PetBitmap;
using kivotest::PetMotionBytes;
using kivotest::PutLe32;

// Checks the path from a motion file's bytes to the pet's frames. ScanBytes looks for bitmaps and
// pairs pictures with masks, and reports a broken size as a fault text while keeping the frames
// found before it. The names tell the motion number and the kind of pet, and from the motion
// number follows how many frames each direction has. The reading tests go through the form, where
// the size factor, the bound on the cells and the desktop decide how large the pet gets and how
// many frames it keeps.
TEST(MotionFileScan, PicturesAndMasksMakeFramesAndABrokenSizeEndsTheScan) {
    const QByteArray eight = PetMotionBytes(8, 8);
    // The second picture starts after the first picture and its mask.
    const int second = int(PetBitmap(40, 30, false).size() + PetBitmap(40, 30, true).size());
    QByteArray pastEnd = eight;
    // A bitmap holds its own size 2 bytes after its start. The whole file's length is too much for
    // a bitmap that starts later, so it would reach past the end by as much as lies before it. The
    // first picture and mask are untouched, hence the one frame expected.
    PutLe32(pastEnd, second + 2, quint32(eight.size()));
    QByteArray zero = eight;
    PutLe32(zero, second + 2, 0);
    QByteArray small = eight;
    // The two headers take 14 + 40 = 54 bytes, so 53 is the largest size that is too small.
    PutLe32(small, 2, 53);
    // A picture whose size is only its headers though it claims 40 × 30:
    // skipped, and the scan goes on behind it.
    QByteArray headersOnly = PetBitmap(40, 30, false).left(54);
    PutLe32(headersOnly, 2, 54);
    const QByteArray skipped = headersOnly + PetMotionBytes(2, 2);
    // Pixels said to start past the bitmap's end.
    QByteArray farPixels = PetMotionBytes(1, 1);
    // The start of the pixels is held at byte 10 of a bitmap. Set to the bitmap's length, it
    // leaves no pixel inside; the picture drops out, and the mask alone makes no frame.
    PutLe32(farPixels, 10, quint32(PetBitmap(40, 30, false).size()));
    struct Case {
        const char* why;
        QByteArray bytes;
        // Counts pairs, not bitmaps: 8 pictures with 6 masks give 6.
        int frames;
        bool fault;
    };
    const Case cases[] = {
        {"8 pictures and 8 masks", eight, 8, false},
        {"8 pictures and 6 masks: the last two pictures are unused", PetMotionBytes(8, 6), 6, false},
        {"a size past the end ends the scan before that bitmap", pastEnd, 1, true},
        {"a size of 0 stops instead of finding the same bitmap for ever", zero, 1, true},
        {"a size smaller than the headers stops at once", small, 0, true},
        {"a file cut inside the headers", QByteArray("xxBM\x10\x00\x00\x00", 8), 0, true},
        {"\"BM\" at the very end", QByteArray("abcBM"), 0, true},
        {"no bitmap at all", QByteArray("nothing here"), 0, false},
        {"only pictures", PetMotionBytes(3, 0), 0, false},
        {"a bitmap without its pixels does not count", skipped, 2, false},
        {"pixels past the bitmap's end do not count", farPixels, 0, false},
        {"nothing", QByteArray(), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const MotionFile::Scan scan = MotionFile::ScanBytes(c.bytes);
        EXPECT_EQ(scan.frameCount(), c.frames);
        // An empty fault text means that the scan met no broken size. A file without bitmaps is
        // therefore no fault here, only a scan with 0 frames.
        EXPECT_EQ(!scan.fault.isEmpty(), c.fault) << scan.fault.toStdString();
    }
}

TEST(MotionFileScan, AFileClaimingMoreFramesThanAMotionHasIsCut) {
    QByteArray bytes;
    const QByteArray pair = PetBitmap(2, 2, false) + PetBitmap(2, 2, true);
    // Ten pairs more than allowed, each of them valid, so only the limit can hold the count down.
    for (int i = 0; i < MotionFile::kMaxFrames + 10; ++i) bytes += pair;
    EXPECT_EQ(MotionFile::ScanBytes(bytes).frameCount(), MotionFile::kMaxFrames);
}

TEST(MotionFileNames, NumbersKindsAndDirectionGroups) {
    struct NumberCase {
        const char* name;
        qint32 number;
    };
    // The number is read from the three characters behind the three-letter prefix: "row1234" gives
    // 123, and in " 9x" the blank is passed over and reading stops at the x. Where no digits are
    // found the number is 0.
    for (const NumberCase& c : {NumberCase{"row021.pmo", 21}, NumberCase{"row 9x.pmo", 9}, NumberCase{"rowabc.pmo", 0},
                                NumberCase{"ro.pmo", 0}, NumberCase{"row1234.pmo", 123}})
        EXPECT_EQ(MotionFile::MotionNumber(QString::fromLatin1(c.name)), c.number) << c.name;

    struct KindCase {
        const char* kind;
        const char* prefix;
        float divisor;
    };
    // Capitals matter: "cat" is not "CAT" and gets the same prefix and divisor as an empty kind.
    for (const KindCase& c : {KindCase{"CAT", "row", 12}, KindCase{"cat", "fkd", 16}, KindCase{"KAME", "erw", 20},
                              KindCase{"BEAR", "lpf", 16}, KindCase{"KING", "sfd", 12}, KindCase{"", "fkd", 16}}) {
        const MotionFile::Kind k = MotionFile::PetKindPrefixGet(QString::fromLatin1(c.kind));
        EXPECT_EQ(k.prefix, QString::fromLatin1(c.prefix)) << c.kind;
        EXPECT_EQ(k.divisor, c.divisor) << c.kind;
    }

    struct GroupCase {
        int motion, frames, perDirection;
    };
    // The motion decides into how many directions the frames are split: 12 frames make three
    // groups of 4 for motion 9 but a single group for motion 5. The division rounds down, so 7
    // frames of motion 31 give two groups of 3 and one frame is left over.
    for (const GroupCase& c : {GroupCase{9, 12, 4}, GroupCase{5, 12, 12}, GroupCase{2, 8, 2}, GroupCase{21, 8, 4},
                               GroupCase{1, 3, 3}, GroupCase{31, 7, 3}})
        EXPECT_EQ(MotionFile::FramesPerDirection(c.motion, c.frames), c.perDirection) << c.motion;
}

TEST(MotionFileRead, FramesAreCutToTheSizeFactor) {
    struct Case {
        const char* size;
        int w, h;
        float area;
    };
    // The area is a quarter of width times height after scaling: 20 × 15 / 4 = 75 at size 0.5.
    for (const Case& c : {Case{" 1", 40, 30, 300}, Case{" 0.5", 20, 15, 75}, Case{" 2", 80, 60, 1200}}) {
        SCOPED_TRACE(c.size);
        kivotest::FakePet pet;
        ASSERT_TRUE(pet.startWith(QStringLiteral("CAT"), QStringLiteral("row"), {3}, 40, 30, QString::fromLatin1(c.size)));
        EXPECT_EQ(pet.form->frameCount, 8);
        EXPECT_EQ(pet.form->petWidth, c.w);
        EXPECT_EQ(pet.form->petHeight, c.h);
        // All 8 frames lie in one row, with the row of masks below it, hence twice the height.
        EXPECT_EQ(pet.stripSize, QSize(c.w * 8, c.h * 2));
        EXPECT_FLOAT_EQ(pet.form->speedArea, c.area);
        EXPECT_EQ(pet.windowSize, QSize(c.w, c.h));
    }
}

// The cells are made before a picture is decoded: a file of large frames at
// the largest size keeps only the frames whose cells fit the bound.
TEST(MotionFileRead, OnlyTheFramesWhoseCellsFitAreMade) {
    kivotest::FakePet pet;
    // The desktop is made larger than the pet's 1024 × 4.5 = 4608 pixels a side; otherwise the pet
    // would be made smaller to fit it, and the bound on the cells would not be what is tested.
    pet.desktop = {0, 0, 8192, 8192};
    const QString folder = pet.folder.path() + QLatin1Char('/');
    ASSERT_TRUE(kivotest::PetMotionFilesWrite(folder, QStringLiteral("row"), {3}, 4, 1024, 1024));
    pet.form->Load();
    pet.form->LineArrived(QStringLiteral("Wandrel\t 1\t 4.5\t 4\t 0\t 0\tCAT\t%1\t 0").arg(folder));
    // The files are read at this tick and not when the line arrives, so nothing can be checked
    // before it.
    pet.form->StartTimeTick();
    EXPECT_EQ(pet.form->petWidth, 4608);
    EXPECT_EQ(pet.form->frameCount, 1);
    // One frame with its mask already takes 4608 × 9216 pixels; the file's other three frames are
    // dropped.
    EXPECT_EQ(pet.stripSize, QSize(4608, 4608 * 2));
    EXPECT_TRUE(pet.logged.join(QLatin1Char('\n')).contains(QStringLiteral("only 1 frames"))) << pet.logged.join(QLatin1Char('\n')).toStdString();
}

// Large frames at a large size are made smaller, their shape kept, so that
// the pet's window never grows past the desktop; it stands inside it.
TEST(MotionFileRead, ThePetNeverGrowsPastTheDesktop) {
    struct Case {
        const char* why;
        int w, h;
        const char* size;
        QSize pet;
    };
    // The side that is too long sets the scale for both. 1000 × 100 at size 2 would be 2000 × 200;
    // brought down to 1024 across, the height becomes 102.4 and is cut to 102. At 180 × 135 the
    // last pet fits and keeps its full size.
    const Case cases[] = {
        {"square frames taller than the desktop", 1024, 1024, " 9", {768, 768}},
        {"wide frames wider than the desktop", 1000, 100, " 2", {1024, 102}},
        {"small frames at the largest size", 40, 30, " 4.5", {180, 135}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        kivotest::FakePet pet;
        ASSERT_TRUE(kivotest::PetMotionFilesWrite(pet.folder.path() + QLatin1Char('/'), QStringLiteral("row"), {3}, 1,
                                                  c.w, c.h));
        pet.form->Load();
        pet.form->LineArrived(
            QStringLiteral("Wandrel\t 1\t%1\t 4\t 0\t 0\tCAT\t%2/\t 0").arg(QString::fromLatin1(c.size), pet.folder.path()));
        pet.form->StartTimeTick();
        ASSERT_EQ(pet.form->frameCount, 1);
        EXPECT_EQ(QSize(pet.form->petWidth, pet.form->petHeight), c.pet);
        EXPECT_EQ(pet.windowSize, c.pet);
        const QRect desktop(0, 0, 1024, 768);
        EXPECT_TRUE(desktop.contains(QRect(pet.windowPos, pet.windowSize)))
            << pet.windowPos.x() << "," << pet.windowPos.y();
        // The window was placed before this tick; the first drawing has a place of its own, which
        // must lie on the desktop too.
        pet.tick();
        ASSERT_FALSE(pet.draws.empty());
        const PetRect drawn = pet.draws.back().place;
        EXPECT_TRUE(desktop.contains(QRect(drawn.left, drawn.top, drawn.width(), drawn.height())));
    }
}

TEST(MotionFileRead, BrokenOrMissingFilesGiveNoFramesAndAreTold) {
    kivotest::FakePet pet;
    const QString dir = pet.folder.path() + QLatin1Char('/');
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir + name);
        // A file written only in part counts as a failure, so that no case runs on other bytes
        // than it means to.
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    ASSERT_TRUE(write(QStringLiteral("empty.pmo"), {}));
    QByteArray loop = PetMotionBytes(1, 1);
    PutLe32(loop, 2, 0);
    ASSERT_TRUE(write(QStringLiteral("loop.pmo"), loop));
    ASSERT_TRUE(write(QStringLiteral("text.pmo"), "no bitmaps"));
    // One byte more than a motion file may hold, valid frames at its start.
    QFile huge(dir + QStringLiteral("huge.pmo"));
    // The frames at the start would be accepted by themselves, so only the length can be the
    // reason for getting none.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.write(PetMotionBytes(8, 8)) > 0 &&
                huge.resize(MotionFile::kMaxFileBytes + 1));
    huge.close();
    // This device delivers zeros without end, so a reader that waits for the end of the file would
    // never return.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir + QStringLiteral("zero.pmo")));
    for (const char* name : {"empty.pmo", "loop.pmo", "text.pmo", "huge.pmo", "zero.pmo", "missing.pmo"})
        EXPECT_EQ(pet.form->PetFileRead(dir + QString::fromLatin1(name)), 0) << name;
    const QString told = pet.logged.join(QLatin1Char('\n'));
    for (const char* name : {"loop.pmo", "text.pmo", "huge.pmo", "zero.pmo"})
        EXPECT_TRUE(told.contains(QString::fromLatin1(name))) << name << ": " << told.toStdString();
    // A missing file gives 0 frames like the others but leaves no line in the log.
    EXPECT_FALSE(told.contains(QStringLiteral("missing.pmo")));
}

}  // namespace
