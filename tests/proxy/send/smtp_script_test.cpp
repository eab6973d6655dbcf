// The script the engine plays: "Helo" once, then per mail its envelope, an
// empty item, "DATA" and its MSID; a body file per scripted mail.
#include "foundation/tables/row_copy.h"
#include "proxy/send/smtp_script.h"
#include "tests/proxy/send/send_fixture.h"

namespace {

// Puts mails in the send box, copies their rows to a staging table and has SendRun turn that table
// into a script, which is compared line by line.
class SmtpScriptTest : public kivotest::SendStation {
protected:
    void SetUp() override {
        addAccount("0001", "taro", "example.jp");
        MainOptions::Current().standardAccount = "0001";
        // The staging table needs its mail columns before stage() copies rows into it.
        AllDEF::SetTableColumns(TableKinds::kMail, staging);
    }
    // Takes the row number putSendMail returns, so a mail has to be in the send box before it is
    // staged.
    void stage(int row) { LVModule::CopyRow(staging, station.box(MailBoxes::kSend), row, -1, -1); }
    Table staging;
};

TEST_F(SmtpScriptTest, ScriptsEveryMailWhoseFileIsThere) {
    stage(putSendMail("M1", "From: taro@example.jp\r\nTo: a@example.com, B <b@example.com>\r\n\r\nx\r\n"));
    stage(putSendMail("GONE", "To: c@example.com\r\n\r\ny\r\n"));
    // Removed only after its row was staged: the table still lists GONE while its file is missing.
    // That mail must add no line, not even its envelope, and must not stop M2 behind it.
    QFile::remove(MailBoxPath(MailBoxes::kSend) + "GONE");
    stage(putSendMail("M2", "To: a@example.com\r\nCc: a@example.com\r\n\r\nz\r\n"));

    // The old entry must be gone afterwards, as a script with mails in it starts afresh at "Helo".
    QStringList script{"left over"};
    EXPECT_EQ(SendRun::SMTPSendFileRemake("smtp.example.jp", "taro@example.jp", script, staging, 0), 2);
    EXPECT_EQ(script, QStringList({"Helo smtp.example.jp", "MAIL FROM:<taro@example.jp>", "RCPT TO:<a@example.com>",
                                   "RCPT TO:<b@example.com>", "", "DATA", "M1", "MAIL FROM:<taro@example.jp>",
                                   "RCPT TO:<a@example.com>", "", "DATA", "M2"}));
    EXPECT_TRUE(QFile::exists(SendRun::SmtpBodyFile("M1")));
    EXPECT_TRUE(QFile::exists(SendRun::SmtpBodyFile("M2")));
    EXPECT_FALSE(QFile::exists(SendRun::SmtpBodyFile("GONE")));
}

TEST_F(SmtpScriptTest, AnEmptyStagingListScriptsNothing) {
    // Unlike a run with mails, an empty one leaves the caller's script as it was.
    QStringList script{"kept"};
    EXPECT_EQ(SendRun::SMTPSendFileRemake("h", "taro@example.jp", script, staging, 0), 0);
    EXPECT_EQ(script, QStringList{"kept"});
}

TEST_F(SmtpScriptTest, RecipientLinesTakeTheBareAddress) {
    QStringList script;
    SendRun::SMTPAddRCPT(script, "\"Yamada\" <yamada@example.com>");
    // An empty recipient adds no line, so no "RCPT TO:<>" reaches the script.
    SendRun::SMTPAddRCPT(script, "");
    EXPECT_EQ(script, QStringList{"RCPT TO:<yamada@example.com>"});
}

// Every character an unquoted address may hold reaches the envelope: a cut
// "ken+shop@gmail.com" would send the family's mail to "shop@gmail.com".
TEST_F(SmtpScriptTest, RecipientsKeepEveryCharacterOfTheirAddress) {
    stage(putSendMail("M1", "From: taro@example.jp\r\n"
                            "To: Ken <ken+shop@gmail.com>, pat.o'hara@example.com\r\n"
                            "Cc: \"Shop\" <a&b=c@x.jp>, {x}|~!#$%^`@y.jp\r\n\r\nx\r\n"));
    QStringList script;
    ASSERT_EQ(SendRun::SMTPSendFileRemake("smtp.example.jp", "taro+home@example.jp", script, staging, 0), 1);
    EXPECT_EQ(script, QStringList({"Helo smtp.example.jp", "MAIL FROM:<taro+home@example.jp>",
                                   "RCPT TO:<ken+shop@gmail.com>", "RCPT TO:<pat.o'hara@example.com>",
                                   "RCPT TO:<a&b=c@x.jp>", "RCPT TO:<{x}|~!#$%^`@y.jp>", "", "DATA", "M1"}));
}

}  // namespace
