// Stuffing comes off every received body and goes on every sent one; the end
// line is found wherever the chunks happen to break.
#include "engine/transport/dot_stuffing.h"

#include <gtest/gtest.h>

namespace {

struct DecodeCase {
    const char* name;
    QByteArray lineEnd;
    QByteArray wire;      // what follows the status line
    QByteArray message;   // what the file gets
    bool finished;
    QByteArray leftOver;  // bytes after the end line, left for the next reply
};

class DecodeBodies : public ::testing::TestWithParam<DecodeCase> {};

QByteArray decodeInPieces(const DecodeCase& c, qsizetype piece, bool& finished, QByteArray& leftOver) {
    DotStuffing::Decoder decoder(c.lineEnd);
    QByteArray out;
    leftOver.clear();
    for (qsizetype at = 0; at < c.wire.size(); at += piece) {
        const QByteArray chunk = c.wire.mid(at, piece);
        const qsizetype taken = decoder.feed(chunk, out);
        if (decoder.finished()) {
            leftOver = chunk.mid(taken) + c.wire.mid(at + piece);
            break;
        }
    }
    finished = decoder.finished();
    return out;
}

TEST_P(DecodeBodies, SameResultWholeAndByteByByte) {
    const DecodeCase& c = GetParam();
    for (const qsizetype piece : {c.wire.size() + 1, qsizetype(1), qsizetype(2), qsizetype(3)}) {
        bool finished = false;
        QByteArray leftOver;
        EXPECT_EQ(decodeInPieces(c, piece, finished, leftOver), c.message) << "pieces of " << piece;
        EXPECT_EQ(finished, c.finished) << "pieces of " << piece;
        EXPECT_EQ(leftOver, c.leftOver) << "pieces of " << piece;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Wire, DecodeBodies,
    ::testing::Values(
        DecodeCase{"EmptyBody", "\r\n", ".\r\n", "", true, ""},
        DecodeCase{"PlainLines", "\r\n", "a\r\nb\r\n.\r\n", "a\r\nb\r\n", true, ""},
        DecodeCase{"StuffedLinesLoseOneDot", "\r\n", "..x\r\n...\r\n..\r\n.\r\n", ".x\r\n..\r\n.\r\n", true, ""},
        DecodeCase{"DotNotAtLineStartStays", "\r\n", "a.\r\nb..c\r\n.\r\n", "a.\r\nb..c\r\n", true, ""},
        DecodeCase{"DotThenCrWithoutLf", "\r\n", ".\rx\r\n.\r\n", "\rx\r\n", true, ""},
        DecodeCase{"BytesAfterTheEndStay", "\r\n", "a\r\n.\r\n+OK next\r\n", "a\r\n", true, "+OK next\r\n"},
        DecodeCase{"LfDialogue", "\n", "a\n..b\n.\n", "a\n.b\n", true, ""},
        DecodeCase{"LfCrDialogue", "\n\r", "a\n\r.\n\r", "a\n\r", true, ""},
        DecodeCase{"LfOnlyLinesInCrLfDialogueDoNotEnd", "\r\n", "a\n.\nb\r\n.\r\n", "a\n.\nb\r\n", true, ""},
        DecodeCase{"NoEndYet", "\r\n", "a\r\n..", "a\r\n.", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct EncodeCase {
    const char* name;
    QByteArray message;
    QByteArray wire;
};

class EncodeBodies : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeBodies, DotLinesGetASecondDot) {
    const EncodeCase& c = GetParam();
    for (const qsizetype piece : {c.message.size() + 1, qsizetype(1), qsizetype(2), qsizetype(3)}) {
        DotStuffing::Encoder encoder;
        QByteArray out;
        for (qsizetype at = 0; at < c.message.size(); at += piece) encoder.feed(c.message.mid(at, piece), out);
        EXPECT_EQ(out, c.wire) << "pieces of " << piece;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Wire, EncodeBodies,
    ::testing::Values(EncodeCase{"NoDots", "a\r\nb\r\n", "a\r\nb\r\n"},
                      EncodeCase{"FirstLine", ".a\r\n", "..a\r\n"},
                      EncodeCase{"LoneDotLine", "a\r\n.\r\nb", "a\r\n..\r\nb"},
                      EncodeCase{"DotInsideALineStays", "a.b\r\n", "a.b\r\n"},
                      EncodeCase{"DotLinesInARow", ".\r\n..\r\n.x", "..\r\n...\r\n..x"},
                      EncodeCase{"LfOnlyLines", "a\n.b\n\n.", "a\n..b\n\n.."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Terminator, FollowsTheLastTwoBytes) {
    EXPECT_EQ(DotStuffing::Terminator(true), ".\r\n");
    EXPECT_EQ(DotStuffing::Terminator(false), "\r\n.\r\n");
}

}  // namespace
