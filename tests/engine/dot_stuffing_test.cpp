// Stuffing comes off every received body and goes on every sent one; the end
// line is found wherever the chunks happen to break.
#include "engine/transport/dot_stuffing.h"

#include <gtest/gtest.h>

namespace {

// Feeds messages to the dot-stuffing decoder and encoder whole and in pieces of one, two and three
// bytes, and expects the same output each time. The three parameterised suites work alike: a row
// holds the bytes before and after, and a helper pushes one side through a newly built object.
// Decode rows also pin the bytes left for the next reply, and CRLF rows whether the last line was
// closed.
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
            // What is left is the rest of this chunk plus the chunks not yet fed. For
            // "a\r\n.\r\n+OK next\r\n" in one chunk, taken is 6 and chunk.mid(6) gives the reply;
            // in pieces of 3 the second chunk ends the body and wire.mid(3 + 3) gives it.
            leftOver = chunk.mid(taken) + c.wire.mid(at + piece);
            break;
        }
    }
    finished = decoder.finished();
    return out;
}

TEST_P(DecodeBodies, SameResultWholeAndByteByByte) {
    const DecodeCase& c = GetParam();
    // One more than the size puts the whole wire into a single chunk; the short pieces part a dot
    // from its CR and a CR from its LF.
    for (const qsizetype piece : {c.wire.size() + 1, qsizetype(1), qsizetype(2), qsizetype(3)}) {
        bool finished = false;
        QByteArray leftOver;
        EXPECT_EQ(decodeInPieces(c, piece, finished, leftOver), c.message) << "pieces of " << piece;
        EXPECT_EQ(finished, c.finished) << "pieces of " << piece;
        EXPECT_EQ(leftOver, c.leftOver) << "pieces of " << piece;
    }
}

// A dot at a line start is judged by what follows it: "..\r\n" yields ".\r\n", while ".\r\n" ends
// the body. In ".\r\r\n" the second CR shows that the dot was text. "a\r\n.." loses its first dot
// although no end line has come.
INSTANTIATE_TEST_SUITE_P(
    Wire, DecodeBodies,
    ::testing::Values(
        DecodeCase{"EmptyBody", "\r\n", ".\r\n", "", true, ""},
        DecodeCase{"PlainLines", "\r\n", "a\r\nb\r\n.\r\n", "a\r\nb\r\n", true, ""},
        DecodeCase{"StuffedLinesLoseOneDot", "\r\n", "..x\r\n...\r\n..\r\n.\r\n", ".x\r\n..\r\n.\r\n", true, ""},
        DecodeCase{"DotNotAtLineStartStays", "\r\n", "a.\r\nb..c\r\n.\r\n", "a.\r\nb..c\r\n", true, ""},
        // A dot before a lone CR or LF is text: dropped, the line would end
        // the mail where a server reads a lone one as a line end.
        DecodeCase{"DotBeforeALoneCrStays", "\r\n", "a\r\n.\rMAIL FROM:<x>\r\n.\r\n", "a\r\n.\rMAIL FROM:<x>\r\n", true, ""},
        DecodeCase{"DotBeforeALoneLfStays", "\r\n", "a\r\n.\nb\r\n.\r\n", "a\r\n.\nb\r\n", true, ""},
        DecodeCase{"DotBeforeCrCrLfStays", "\r\n", ".\r\r\n.\r\n", ".\r\r\n", true, ""},
        DecodeCase{"BytesAfterTheEndStay", "\r\n", "a\r\n.\r\n+OK next\r\n", "a\r\n", true, "+OK next\r\n"},
        DecodeCase{"LfDialogue", "\n", "a\n..b\n.\n", "a\n.b\n", true, ""},
        DecodeCase{"LfCrDialogue", "\n\r", "a\n\r.\n\r", "a\n\r", true, ""},
        DecodeCase{"LfOnlyLinesInCrLfDialogueDoNotEnd", "\r\n", "a\n.\nb\r\n.\r\n", "a\n.\nb\r\n", true, ""},
        DecodeCase{"NoEndYet", "\r\n", "a\r\n..", "a\r\n.", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct EncodeCase {
    const char* name;
    QByteArray message;
    // The stuffed body without the end line, which finish does not add.
    QByteArray wire;
};

class EncodeBodies : public ::testing::TestWithParam<EncodeCase> {};

// The message fed in pieces of `piece` bytes, then finished.
QByteArray EncodeInPieces(DotStuffing::Encoder& encoder, const QByteArray& message, qsizetype piece) {
    QByteArray out;
    for (qsizetype at = 0; at < message.size(); at += piece) encoder.feed(message.mid(at, piece), out);
    // A CR as the last byte has no successor to show whether it began a CRLF, so the encoder must
    // be told that the message is over: in CRLF mode "a\r" has to come out as "a\r\n".
    encoder.finish(out);
    return out;
}

TEST_P(EncodeBodies, DotLinesGetASecondDot) {
    const EncodeCase& c = GetParam();
    for (const qsizetype piece : {c.message.size() + 1, qsizetype(1), qsizetype(2), qsizetype(3)}) {
        DotStuffing::Encoder encoder;
        EXPECT_EQ(EncodeInPieces(encoder, c.message, piece), c.wire) << "pieces of " << piece;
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

struct CrLfCase {
    const char* name;
    QByteArray message;
    QByteArray wire;
    bool endedLine;
};

class EncodeForSmtp : public ::testing::TestWithParam<CrLfCase> {};

TEST_P(EncodeForSmtp, EveryLineEndsInCrLf) {
    const CrLfCase& c = GetParam();
    for (const qsizetype piece : {c.message.size() + 1, qsizetype(1), qsizetype(2), qsizetype(3)}) {
        DotStuffing::Encoder encoder(DotStuffing::Encoder::Lines::CrLf);
        EXPECT_EQ(EncodeInPieces(encoder, c.message, piece), c.wire) << "pieces of " << piece;
        EXPECT_EQ(encoder.endedLine(), c.endedLine) << "pieces of " << piece;
    }
}

// In "c\r\r\n" the first CR stands alone and becomes CRLF, while the second pairs with the LF, so
// two line ends come out. A lone CR or LF also makes the next byte a line start, hence the second
// dot after it.
INSTANTIATE_TEST_SUITE_P(
    Wire, EncodeForSmtp,
    ::testing::Values(CrLfCase{"CrLfLinesStay", ".a\r\nb\r\n", "..a\r\nb\r\n", true},
                      CrLfCase{"LoneCrAndLfBecomeCrLf", "a\rb\nc\r\r\n", "a\r\nb\r\nc\r\n\r\n", true},
                      CrLfCase{"ADotLineAfterALoneCrIsStuffed", "first part\r.\rMAIL FROM:<x>\r\n",
                               "first part\r\n..\r\nMAIL FROM:<x>\r\n", true},
                      CrLfCase{"ADotLineAfterALoneLfIsStuffed", "x\n.\n", "x\r\n..\r\n", true},
                      CrLfCase{"ALastLoneCrEndsTheLine", "a\r", "a\r\n", true},
                      CrLfCase{"NoLastLineEnd", "a\r\nb", "a\r\nb", false},
                      CrLfCase{"Empty", "", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Terminator, FollowsTheLastTwoBytes) {
    EXPECT_EQ(DotStuffing::Terminator(true), ".\r\n");
    // An open last line must be closed first: after "a\r\nb" a bare ".\r\n" would read as the text
    // line "b." and the mail would not end.
    EXPECT_EQ(DotStuffing::Terminator(false), "\r\n.\r\n");
}

}  // namespace
