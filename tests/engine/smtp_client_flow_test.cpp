// The send session's course through its script, reply by reply.
#include "engine/sessions/smtp_client/smtp_client_flow.h"

#include <gtest/gtest.h>

namespace {

// Plays the flow against a server that accepts everything and writes what
// the session does: "> line" for a command, "body MSID", "sent MSID" for the
// report of an accepted mail, "end".
QStringList play(const QStringList& script, bool bodiesSent = true) {
    // The flow is driven without a socket: each next() stands for one accepted reply, and
    // connected() has to come before the first.
    SmtpClientFlow flow(script);
    flow.connected();
    QStringList did;
    // The bound ends a flow that never reaches Finish; its list then lacks "end" and the
    // comparison fails.
    for (int guard = 0; guard < 100; ++guard) {
        const SmtpClientFlow::Step step = flow.next();
        if (step.kind == SmtpClientFlow::Step::Finish) {
            did << QStringLiteral("end");
            break;
        }
        if (step.kind == SmtpClientFlow::Step::SendBody) {
            did << QStringLiteral("body ") + step.msid;
            // The flow learns here whether the body went out, and its next step depends on the
            // answer.
            flow.bodyDone(bodiesSent);
            continue;
        }
        // The report of a mail rides on the step after its body, so "sent M1" is written before
        // that step's own command, such as "> RSET".
        if (step.reportSent) did << QStringLiteral("sent ") + step.msid;
        // The command carries its two-byte line end, which is cut off to keep the expected lists
        // readable.
        did << QStringLiteral("> ") + QString::fromLatin1(step.line).chopped(2);
    }
    return did;
}

struct FlowCase {
    const char* name;
    QStringList script;
    QStringList did;
};

// Each case compares the whole transcript, so an extra, missing or misplaced command fails it.
class ClientFlowTest : public ::testing::TestWithParam<FlowCase> {};

TEST_P(ClientFlowTest, PlaysTheScript) { EXPECT_EQ(play(GetParam().script), GetParam().did); }

// In a script the empty item ends the recipients and is never sent itself. RSET and QUIT appear in
// no script: the flow adds RSET between two mails and QUIT at the end. A script that is empty or
// starts with an empty item has sent no greeting command, so it ends without QUIT.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClientFlowTest,
    ::testing::Values(
        FlowCase{"two_mails_rset_between",
                 {"Helo me", "MAIL FROM:<a@b>", "RCPT TO:<c@d>", "", "DATA", "M1",
                  "MAIL FROM:<a@b>", "RCPT TO:<e@f>", "", "DATA", "M2"},
                 {"> Helo me", "> MAIL FROM:<a@b>", "> RCPT TO:<c@d>", "> DATA", "body M1", "sent M1",
                  "> RSET", "> MAIL FROM:<a@b>", "> RCPT TO:<e@f>", "> DATA", "body M2", "sent M2",
                  "> QUIT", "end"}},
        FlowCase{"three_recipients",
                 {"Helo me", "MAIL FROM:<a@b>", "RCPT TO:<1@x>", "RCPT TO:<2@x>", "RCPT TO:<3@x>", "", "DATA", "M"},
                 {"> Helo me", "> MAIL FROM:<a@b>", "> RCPT TO:<1@x>", "> RCPT TO:<2@x>", "> RCPT TO:<3@x>",
                  "> DATA", "body M", "sent M", "> QUIT", "end"}},
        FlowCase{"empty_script_ends_without_quit", {}, {"end"}},
        FlowCase{"empty_first_item_ends_without_quit", {"", "MAIL FROM:<a@b>"}, {"end"}},
        FlowCase{"helo_only_signs_off", {"Helo me"}, {"> Helo me", "> QUIT", "end"}},
        FlowCase{"recipients_never_ended", {"Helo me", "MAIL FROM:<a@b>", "RCPT TO:<c@d>"},
                 {"> Helo me", "> MAIL FROM:<a@b>", "> RCPT TO:<c@d>", "> QUIT", "end"}},
        FlowCase{"no_data_after_recipients", {"Helo me", "MAIL FROM:<a@b>", "RCPT TO:<c@d>", ""},
                 {"> Helo me", "> MAIL FROM:<a@b>", "> RCPT TO:<c@d>", "> QUIT", "end"}}),
    [](const auto& info) { return std::string(info.param.name); });

// With bodyDone(false) there is no "sent M1", and the flow signs off at once although the script
// goes on with another MAIL FROM.
TEST(ClientFlow, BodyNotSentIsNotReported) {
    EXPECT_EQ(play({"Helo me", "MAIL FROM:<a@b>", "RCPT TO:<c@d>", "", "DATA", "M1", "MAIL FROM:<a@b>"}, false),
              (QStringList{"> Helo me", "> MAIL FROM:<a@b>", "> RCPT TO:<c@d>", "> DATA", "body M1", "> QUIT",
                           "end"}));
}

struct ReplyCase {
    const char* name;
    // Must be a state that the one-mail script of the test passes through, because the loop there
    // steps until it is reached.
    int state;
    QByteArray reply;
    bool accepted;
};

class ClientReplyTest : public ::testing::TestWithParam<ReplyCase> {};

// Walks the flow to the wanted state with next() alone, then judges one reply there. No reply is
// fed in on the way, so the result depends only on the state and the reply.
TEST_P(ClientReplyTest, PositiveReplyDependsOnTheState) {
    const ReplyCase& c = GetParam();
    SmtpClientFlow flow({"Helo me", "MAIL FROM:<a@b>", "RCPT TO:<c@d>", "", "DATA", "M"});
    flow.connected();
    while (flow.state() != c.state) flow.next();
    EXPECT_EQ(flow.accepts(c.reply), c.accepted);
}

// The same code is judged differently by state: 354 is right after DATA but wrong for a recipient,
// and 250 is right after the mail text but wrong after DATA.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClientReplyTest,
    ::testing::Values(ReplyCase{"greeting_220", SmtpClientFlow::Greeting, "220 hi\r\n", true},
                      ReplyCase{"greeting_421", SmtpClientFlow::Greeting, "421 busy\r\n", false},
                      ReplyCase{"data_354", SmtpClientFlow::AfterData, "354 go\r\n", true},
                      ReplyCase{"data_250", SmtpClientFlow::AfterData, "250 ok\r\n", false},
                      ReplyCase{"rcpt_354", SmtpClientFlow::Envelope, "354 go\r\n", false},
                      ReplyCase{"rcpt_550", SmtpClientFlow::Envelope, "550 no such user\r\n", false},
                      ReplyCase{"mail_text_250", SmtpClientFlow::AfterMailText, "250 queued\r\n", true},
                      ReplyCase{"mail_text_452", SmtpClientFlow::AfterMailText, "452 full\r\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
