// The local SMTP server's answers, command by command, as a client sees them.
#include "engine/sessions/smtp_server/smtp_server_dialogue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace SmtpServerDialogue;

// Runs the server's command handling without a socket: Answer() takes the session, one raw command
// line and the client's address, and returns the reply while moving the session on. A session goes
// from HELO to Ready, with MAIL FROM to Envelope, with DATA to MailText, and to Finished once it
// is closed. MailTextAnswer() stands for the end of the mail text and must follow DATA; it brings
// the session back to where a new MAIL FROM is taken. The table covers single dialogues, the tests
// below it what spans mails, senders and limits.
struct Exchange {
    QByteArray command;
    QString answer;
};

// sender and recipients are what the session still holds after the last exchange, also when it has
// ended. Cases that leave them out expect them empty.
struct DialogueCase {
    const char* name;
    std::vector<Exchange> exchanges;
    int endState;
    QString sender = {};
    QStringList recipients = {};
};

class ServerDialogueTest : public ::testing::TestWithParam<DialogueCase> {};

// One session lives through all exchanges of a case, so each answer depends on the commands before
// it.
TEST_P(ServerDialogueTest, AnswersEachCommand) {
    Session s;
    QString transcript;
    for (const Exchange& e : GetParam().exchanges) {
        const QString answer = Answer(s, e.command, QStringLiteral("127.0.0.1"));
        // Both texts go into one arg() call, so a percent sign in a command is not taken for a
        // place marker.
        transcript += QStringLiteral("C: %1\nS: %2").arg(QString::fromLatin1(e.command), answer);
        // Stops at the first wrong answer, because the later ones would start from a state the
        // case does not mean. The transcript shows how the session got there.
        ASSERT_EQ(answer, e.answer) << transcript.toStdString();
    }
    EXPECT_EQ(s.state, GetParam().endState);
    EXPECT_EQ(s.sender, GetParam().sender);
    EXPECT_EQ(s.recipients, GetParam().recipients);
}

// The address in these two texts is the one handed to Answer(), not a fixed part of the reply.
const QString hello = QStringLiteral("250 Hello 127.0.0.1 Welcome SMTPZahoServer(Ver2.00)\r\n");
const QString closing = QStringLiteral("221 127.0.0.1 closing connection\r\n");
const QString badArgument = QStringLiteral("501 Syntax error in parameters or arguments\r\n");
const QString dataGo = QStringLiteral("354 Enter mail OK; end with <CRLF>.<CRLF>\r\n");

// A refusal is not always an end. EHLO gets 503 and HELO still works after it, and a tab or NUL in
// an argument gets 501 with the envelope unchanged, whereas an unknown verb or a command out of
// order finishes the session. RSET takes back the right to go on to DATA but leaves the sender's
// text, hence "a@b" in its case. The NUL case gives its length, 19, because a plain C string would
// end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerDialogueTest,
    ::testing::Values(
        DialogueCase{"ehlo_then_helo",
                     {{"EHLO me\r\n", "503 Cooamnd not implemented\r\n"}, {"HELO me\r\n", hello}},
                     Ready},
        DialogueCase{"helo_any_case_and_line_end", {{"helo me\n", hello}}, Ready},
        DialogueCase{"anything_but_helo_first_closes", {{"MAIL FROM:<a@b>\r\n", closing}}, Finished},
        DialogueCase{"empty_line_first_closes", {{"\r\n", closing}}, Finished},
        DialogueCase{"three_letters_are_no_verb", {{"HEL\r\n", closing}}, Finished},
        DialogueCase{"rcpt_before_mail_closes", {{"HELO x\r\n", hello}, {"RCPT TO:<a@b>\r\n", closing}}, Finished},
        DialogueCase{"whole_mail_envelope",
                     {{"HELO x\r\n", hello},
                      {"MAIL FROM:<taro@example.jp>\r\n", "250 taro@example.jp sender OK\r\n"},
                      {"RCPT TO:<a@example.jp>\r\n", "250 a@example.jp Recipient OK\r\n"},
                      {"rcpt to: <hidden@example.jp> NOTIFY=NEVER\r\n", "250 hidden@example.jp Recipient OK\r\n"},
                      {"DATA\r\n", dataGo}},
                     MailText, "taro@example.jp", {"a@example.jp", "hidden@example.jp"}},
        DialogueCase{"empty_brackets_give_empty_sender",
                     {{"HELO x\r\n", hello}, {"MAIL FROM:<>\r\n", "250  sender OK\r\n"}},
                     Envelope},
        DialogueCase{"no_brackets_give_empty_address",
                     {{"HELO x\r\n", hello}, {"MAIL FROM:a@b\r\n", "250  sender OK\r\n"},
                      {"RCPT TO:<c@d\r\n", "250  Recipient OK\r\n"}},
                     Envelope, "", {""}},
        DialogueCase{"second_mail_before_data_is_unknown",
                     {{"HELO x\r\n", hello}, {"MAIL FROM:<a@b>\r\n", "250 a@b sender OK\r\n"},
                      {"MAIL FROM:<c@d>\r\n", "200 [MAIL]unkown command\r\n"}},
                     Finished, "a@b"},
        DialogueCase{"noop_rset_vrfy_expn",
                     {{"HELO x\r\n", hello}, {"NOOP\r\n", "250 Ok\r\n"}, {"RSET\r\n", "250 Ok\r\n"},
                      {"MAIL FROM:<a@b>\r\n", "250 a@b sender OK\r\n"},
                      {"VRFY a\r\n", "252 Cannnot VRFY user, but will accept message and attempt delivery\r\n"},
                      {"EXPN a\r\n", "502 Cooamnd not implemented\r\n"}},
                     Envelope, "a@b"},
        DialogueCase{"rset_clears_the_mail_from_mark",
                     {{"HELO x\r\n", hello}, {"MAIL FROM:<a@b>\r\n", "250 a@b sender OK\r\n"},
                      {"RSET\r\n", "250 Ok\r\n"}, {"DATA\r\n", closing}},
                     Finished, "a@b"},
        DialogueCase{"quit_after_helo", {{"HELO x\r\n", hello}, {"quit\r\n", closing}}, Finished},
        DialogueCase{"unknown_verb_in_envelope",
                     {{"HELO x\r\n", hello}, {"MAIL FROM:<a@b>\r\n", "250 a@b sender OK\r\n"},
                      {"BDAT 10\r\n", "200 [BDAT]unkown command\r\n"}},
                     Finished, "a@b"},
        DialogueCase{"field_breaks_in_arguments_are_refused",
                     {{"HELO x\r\n", hello},
                      {"MAIL FROM:<taro@example.jp\t/station/送信/0123>\r\n", badArgument},
                      {QByteArray("MAIL FROM:<a@b\0c>\r\n", 19), badArgument},
                      {"MAIL FROM:<a@b>\r\n", "250 a@b sender OK\r\n"},
                      {"RCPT TO:<c@d>\tNOTIFY=NEVER\r\n", badArgument},
                      {"RCPT TO:<c@d>\r\n", "250 c@d Recipient OK\r\n"}},
                     Envelope, "a@b", {"c@d"}},
        DialogueCase{"command_after_the_end", {{"QUIT\r\n", closing}, {"HELO x\r\n",
                      "500 Syntax error, Command unrecognized\r\n"}}, Finished}),
    [](const auto& info) { return std::string(info.param.name); });

// After the mail text the envelope starts again: a new MAIL FROM with new
// recipients, whether the main program took the mail or not.
TEST(ServerDialogueMailText, EachMailHasItsOwnEnvelope) {
    const QString peer = QStringLiteral("127.0.0.1");
    for (const bool taken : {true, false}) {
        Session s;
        // Brings the session to MailText; the replies on the way are checked by the table above.
        for (const char* c : {"HELO x\r\n", "MAIL FROM:<a@b>\r\n", "RCPT TO:<c@d>\r\n", "DATA\r\n"})
            Answer(s, c, peer);
        EXPECT_EQ(MailTextAnswer(s, taken), taken ? QStringLiteral("250 mail Reecved OK\r\n")
                                                  : QStringLiteral("343 mail Regist NG\r\n"));
        EXPECT_EQ(Answer(s, "MAIL FROM:<e@f>\r\n", peer), QStringLiteral("250 e@f sender OK\r\n"));
        // The first mail's c@d must be gone by now, or the second mail would go to it as well.
        EXPECT_TRUE(s.recipients.isEmpty());
        Answer(s, "RCPT TO:<g@h>\r\n", peer);
        EXPECT_EQ(s.recipients, QStringList{QStringLiteral("g@h")});
    }
}

// The sender of the finished mail does not carry over: without a new MAIL FROM, RCPT is out of
// order and closes the session, just as it does right after HELO.
TEST(ServerDialogueMailText, RecipientWithoutNewMailFromCloses) {
    Session s;
    for (const char* c : {"HELO x\r\n", "MAIL FROM:<a@b>\r\n", "RCPT TO:<c@d>\r\n", "DATA\r\n"})
        Answer(s, c, QStringLiteral("127.0.0.1"));
    MailTextAnswer(s, true);
    EXPECT_EQ(Answer(s, "RCPT TO:<e@f>\r\n", QStringLiteral("127.0.0.1")), closing);
}

// A client whose local account may not send: its MAIL is refused naming the
// account, and the session stays ready for another command.
TEST(ServerDialogueSenders, ARefusedSenderLeavesTheSessionReady) {
    Session s;
    s.account = QStringLiteral("nobody");
    // Stands in for the account check and says no. Sessions in the other tests keep the default,
    // with which MAIL is accepted.
    s.maySend = [] { return false; };
    const QString peer = QStringLiteral("127.0.0.1");
    EXPECT_EQ(Answer(s, "HELO x\r\n", peer), hello);
    EXPECT_EQ(Answer(s, "MAIL FROM:<taro@example.jp>\r\n", peer),
              QStringLiteral("550 Not accepted from local account nobody: only the station's own account, or one that "
                             "has just logged in to this station's POP3 server (POP before SMTP), may send\r\n"));
    EXPECT_TRUE(s.senderRefused);
    EXPECT_EQ(s.state, Ready);
    // The refused address must not be kept, or it could pass for an accepted sender later in the
    // session.
    EXPECT_TRUE(s.sender.isEmpty());
    EXPECT_EQ(Answer(s, "RSET\r\n", peer), QStringLiteral("250 Ok\r\n"));
    EXPECT_EQ(Answer(s, "QUIT\r\n", peer), closing);
}

TEST(ServerDialogueRecipients, AMailTakesAHundredRecipients) {
    Session s;
    const QString peer = QStringLiteral("127.0.0.1");
    Answer(s, "HELO x\r\n", peer);
    Answer(s, "MAIL FROM:<a@b>\r\n", peer);
    // The addresses differ (r1@b, r2@b and so on), so the count does not hang on how repeated
    // recipients are treated. The last one within the limit, number kMaxRecipients, is still
    // accepted.
    for (int i = 1; i <= kMaxRecipients; ++i)
        ASSERT_EQ(Answer(s, QStringLiteral("RCPT TO:<r%1@b>\r\n").arg(i).toLatin1(), peer),
                  QStringLiteral("250 r%1@b Recipient OK\r\n").arg(i));
    EXPECT_EQ(Answer(s, "RCPT TO:<one-too-many@b>\r\n", peer), QStringLiteral("452 Too many recipients\r\n"));
    // The surplus recipient is refused without being stored and without spoiling the envelope:
    // DATA still goes ahead for those already accepted.
    EXPECT_EQ(s.recipients.size(), kMaxRecipients);
    EXPECT_EQ(Answer(s, "DATA\r\n", peer), dataGo);
}

}  // namespace
