// A provider's replies gathered from pieces of any size.
#include "engine/sessions/smtp_client/smtp_reply_reader.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

// Feeds one reply reader the same bytes cut at different places and checks that the replies taken
// out do not depend on the cuts. Each piece goes in by append(), then take() empties the reader as
// long as status() says Complete. The limit tests at the end leave take() out, so unfinished bytes
// pile up until status() turns to TooLong.
struct ReplyCase {
    const char* name;
    QByteArray received;
    QList<QByteArray> replies;  // complete replies, in order
    QByteArray left;            // what stays for a later reply
};

class ReplyReaderTest : public ::testing::TestWithParam<ReplyCase> {};

// Every split point, and a byte at a time, must give the same replies.
TEST_P(ReplyReaderTest, SameRepliesAtEverySplit) {
    const ReplyCase& c = GetParam();
    for (qsizetype piece = 1; piece <= c.received.size(); ++piece) {
        SmtpReplyReader reader;
        QList<QByteArray> replies;
        for (qsizetype at = 0; at < c.received.size(); at += piece) {
            // One append can complete more than one reply: two_replies is 16 bytes, so at piece 16
            // both arrive together and the loop must take twice.
            reader.append(QByteArrayView(c.received).sliced(at, std::min(piece, c.received.size() - at)));
            while (reader.status() == SmtpReplyReader::Status::Complete) replies << reader.take();
        }
        EXPECT_EQ(replies, c.replies) << "pieces of " << piece;
        // Partial also stands for an empty reader, so holdsBytes() tells a rest from nothing. Only
        // whether a rest exists is compared, not its bytes.
        EXPECT_EQ(reader.status(), SmtpReplyReader::Status::Partial);
        EXPECT_EQ(reader.holdsBytes(), !c.left.isEmpty());
    }
}

// In lf_cr_ends_at_the_lf a reply ends at its LF. The CR behind it is dropped before the next
// reply and does not count as held, while CRs inside a multi-line reply stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyReaderTest,
    ::testing::Values(
        ReplyCase{"one_line", "250 ok\r\n", {"250 ok\r\n"}, ""},
        ReplyCase{"multi_line", "250-first\r\n250-second\r\n250 last\r\n",
                  {"250-first\r\n250-second\r\n250 last\r\n"}, ""},
        ReplyCase{"two_replies", "220 hi\r\n250 ok\r\n", {"220 hi\r\n", "250 ok\r\n"}, ""},
        ReplyCase{"lf_only", "250-a\n250 b\n", {"250-a\n250 b\n"}, ""},
        ReplyCase{"lf_cr_ends_at_the_lf", "250-a\n\r250-b\n\r250 c\n\r354 go\n\r",
                  {"250-a\n\r250-b\n\r250 c\n", "354 go\n"}, ""},
        ReplyCase{"code_alone", "250\r\n", {"250\r\n"}, ""},
        ReplyCase{"unfinished_last_line", "250-a\r\n250 b", {}, "250-a\r\n250 b"},
        ReplyCase{"unfinished_multi_line", "250-a\r\n250-b\r\n", {}, "250-a\r\n250-b\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// 16 chunks of 4096 bytes make exactly 65536, still Partial; one byte more tips it over.
TEST(ReplyReaderLimit, LineThatNeverEndsIsRefused) {
    SmtpReplyReader reader;
    const QByteArray chunk(4096, 'x');
    SmtpReplyReader::Status status = SmtpReplyReader::Status::Partial;
    for (int i = 0; i < 16 && status == SmtpReplyReader::Status::Partial; ++i) {
        reader.append(chunk);
        status = reader.status();
    }
    EXPECT_EQ(status, SmtpReplyReader::Status::Partial) << "64 KiB is still allowed";
    reader.append("x");
    EXPECT_EQ(reader.status(), SmtpReplyReader::Status::TooLong);
}

// Each line is complete and 36 bytes long, so 2000 make 72000 bytes: the limit counts the whole
// unfinished reply, not a single line.
TEST(ReplyReaderLimit, EndlessContinuationLinesAreRefused) {
    SmtpReplyReader reader;
    for (int i = 0; i < 2000; ++i) reader.append("250-a line of a reply that goes on\r\n");
    EXPECT_EQ(reader.status(), SmtpReplyReader::Status::TooLong);
}

}  // namespace
