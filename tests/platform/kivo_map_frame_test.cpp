// The frame reader as a stream filter: the same frames come out wherever the
// stream is cut, and an impossible length is refused as soon as it is seen.
#include "platform/kivo_map_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using KivoMapFrame::Frame;

// The frames list holds what was decoded before any refusal, so one stream can give both whole
// frames and broken set to true.
struct Taken {
    std::vector<Frame> frames;
    bool broken = false;
};

// Feeds the stream in the given pieces as a connection would deliver them,
// taking every whole frame after each piece and dropping the used front.
Taken feed(const std::vector<QByteArray>& pieces) {
    Taken out;
    QByteArray buffer;
    for (const QByteArray& piece : pieces) {
        buffer += piece;
        // Each piece starts again at offset 0, because the bytes used by earlier pieces have been
        // removed from the front.
        qsizetype used = 0;
        while (auto f = KivoMapFrame::take(buffer, used, out.broken)) out.frames.push_back(*f);
        // Removed only after the loop: take() counts from the front of the buffer, so removing
        // between calls would make the offset point too far on.
        buffer.remove(0, used);
        if (out.broken) break;
    }
    return out;
}

std::vector<QByteArray> cut(const QByteArray& stream, qsizetype pieceSize) {
    std::vector<QByteArray> pieces;
    // The last piece may be shorter, and an empty stream gives no pieces. The piece size must be
    // above zero or the loop would not end.
    for (qsizetype at = 0; at < stream.size(); at += pieceSize) pieces.push_back(stream.mid(at, pieceSize));
    return pieces;
}

std::vector<Frame> sampleFrames() {
    // The last frame starts with a NUL byte, so its length is given; taken as a C string it would
    // be empty.
    return {{KivoMapFrame::Line, 3, "Hello"},
            {KivoMapFrame::Log, 8, "ab"},
            {KivoMapFrame::Line, 0, QByteArray(300, '\x81')},  // a length above one byte
            {KivoMapFrame::Line, 31, QByteArray("\0\t\xff", 3)}};
}

QByteArray streamOf(const std::vector<Frame>& frames) {
    QByteArray stream;
    for (const Frame& f : frames) stream += KivoMapFrame::header(f.type, f.sender, f.bytes.size()) + f.bytes;
    return stream;
}

void expectSame(const std::vector<Frame>& got, const std::vector<Frame>& want, const std::string& where) {
    // ASSERT leaves only this helper, not the calling test, but it keeps the loop from indexing
    // past a short result.
    ASSERT_EQ(got.size(), want.size()) << where;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].type, want[i].type) << where << " frame " << i;
        EXPECT_EQ(got[i].sender, want[i].sender) << where << " frame " << i;
        EXPECT_EQ(got[i].bytes, want[i].bytes) << where << " frame " << i;
    }
}

TEST(KivoMapFrameTest, SameFramesWhereverTheStreamIsCut) {
    const std::vector<Frame> frames = sampleFrames();
    const QByteArray stream = streamOf(frames);
    // The header is 6 bytes, so pieces of 5 and 7 fall just short of it and just beyond it, while
    // the last size delivers everything at once.
    for (qsizetype pieceSize : {qsizetype(1), qsizetype(2), qsizetype(5), qsizetype(7), stream.size()}) {
        const Taken t = feed(cut(stream, pieceSize));
        EXPECT_FALSE(t.broken);
        expectSame(t.frames, frames, "pieces of " + std::to_string(pieceSize));
    }
    // Both ends are included, so the first or the second piece can be empty and must change
    // nothing.
    for (qsizetype at = 0; at <= stream.size(); ++at) {
        const Taken t = feed({stream.left(at), stream.mid(at)});
        EXPECT_FALSE(t.broken);
        expectSame(t.frames, frames, "cut at " + std::to_string(at));
    }
}

TEST(KivoMapFrameTest, TakeLeavesTheBufferAndMovesTheOffset) {
    const QByteArray stream = streamOf(sampleFrames());
    qsizetype from = 0;
    bool broken = false;
    ASSERT_TRUE(KivoMapFrame::take(stream, from, broken));
    EXPECT_EQ(from, KivoMapFrame::kHeaderSize + 5);
    ASSERT_TRUE(KivoMapFrame::take(stream, from, broken));
    // Two headers of 6 bytes plus "Hello" and "ab" give 12 + 7 = 19.
    EXPECT_EQ(from, 2 * KivoMapFrame::kHeaderSize + 7);
    EXPECT_EQ(stream, streamOf(sampleFrames()));
}

TEST(KivoMapFrameTest, ImpossibleLengthIsRefusedOnceTheHeaderIsWhole) {
    struct Case {
        const char* name;
        qint64 length;
        bool broken;
    } cases[] = {
        {"the largest frame allowed", KivoMapFrame::kMaxBytes, false},
        {"one byte over", KivoMapFrame::kMaxBytes + 1, true},
        {"all bits set", 0xFFFFFFFFLL, true},
    };
    for (const Case& c : cases) {
        const QByteArray header = KivoMapFrame::header(KivoMapFrame::Line, 1, c.length);
        for (qsizetype at = 0; at < KivoMapFrame::kHeaderSize; ++at) {
            // Starts as true so that the check below also proves that take() clears the flag when
            // it merely needs more bytes.
            bool broken = true;
            qsizetype from = 0;
            EXPECT_FALSE(KivoMapFrame::take(header.left(at), from, broken)) << c.name;
            EXPECT_FALSE(broken) << c.name << ": only " << at << " header bytes";
        }
        // Byte by byte, the largest allowed length keeps waiting for its payload, while a longer
        // one stops the feed at the sixth header byte, before "abc" is delivered.
        const Taken t = feed(cut(header + "abc", 1));
        EXPECT_EQ(t.broken, c.broken) << c.name;
        EXPECT_TRUE(t.frames.empty()) << c.name;
    }
}

TEST(KivoMapFrameTest, MissingTellsWhatTheFrameStillLacks) {
    const QByteArray frame = KivoMapFrame::header(KivoMapFrame::Line, 1, 10) + "0123456789";
    struct Case {
        qsizetype have;
        qint64 missing;
    } cases[] = {{0, 6}, {4, 2}, {6, 10}, {12, 4}, {16, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(KivoMapFrame::missing(frame.left(c.have), 0), c.missing) << c.have << " bytes";
    // Offset 16 is where the second frame starts; it has 3 of its 6 header bytes, and the first
    // frame is not counted.
    EXPECT_EQ(KivoMapFrame::missing(frame + frame.left(3), 16), 3) << "a second frame";
    EXPECT_EQ(KivoMapFrame::missing(KivoMapFrame::header(1, 1, KivoMapFrame::kMaxBytes + 1), 0), 0)
        << "a broken header asks for nothing";
}

}  // namespace
