// The POP3 fetch against Dovecot: every verdict of the main program, UIDL,
// TOP, APOP and its fall-back, and the login-only mode.
#include "tests/engine/pop3_fixture.h"
#include "tests/support/dovecot_server.h"

#include <QDir>
#include <QFile>

namespace {

using namespace SockProtocol;
using kivotest::DovecotServer;

// Two lines start with a dot because POP3 doubles a leading dot in transit: ".a dot line" travels
// as "..a dot line". The stored file is compared with these bytes, so a dot left doubled or
// stripped twice fails the test.
const QByteArray kMail1 = "Subject: one\r\nFrom: a@example.jp\r\n\r\nfirst body\r\n.a dot line\r\n..two dots\r\n";
const QByteArray kMail2 = "Subject: two\r\n\r\nsecond body\r\n";

struct FetchCase {
    const char* name;
    int options;
    QString uidlVerdict;  // answer word to UidlChk
    QString mailVerdict;  // answer word to MailChk
    bool storesMails;     // the two mails land in the work folder
    // Counted in Dovecot's own mailbox after the session, not taken from what the client reports.
    int leftOnServer;
    int status;
    // Matched as prefixes and in no particular order; a row lists just the commands that set it
    // apart.
    QStringList commands;  // commands the traffic must show
};

class FetchFromDovecot : public kivotest::Pop3Dialogue, public ::testing::WithParamInterface<FetchCase> {
protected:
    // A skip or a failed assertion here keeps the test body from running. GoogleTest builds a new
    // fixture for each test, so each starts with two mails whatever an earlier row deleted.
    void SetUp() override {
        if (const QString why = DovecotServer::unavailableReason(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
        Pop3Dialogue::SetUp();
        dovecot.addUser(QStringLiteral("taro"), QStringLiteral("secret"));
        dovecot.addMail(QStringLiteral("taro"), kMail1);
        dovecot.addMail(QStringLiteral("taro"), kMail2);
        ASSERT_TRUE(dovecot.start()) << dovecot.log().toStdString();
    }
    // A prefix match, so "APOP taro " is found whatever digest follows it.
    bool sent(const QString& command) const { return loggedStarting(QStringLiteral("S=[") + command); }

    DovecotServer dovecot;
};

TEST_P(FetchFromDovecot, MailboxEndsAsTold) {
    const FetchCase& c = GetParam();
    // Each answer repeats the request's number from field 1. The mail's own number is field 3 in
    // UidlChk but field 5 in MailChk; for mail 2 with verdict GET both answers end in GET, MAIL2.
    main.setPolicy([&](const QStringList& r) {
        const QString no = r.value(1);
        if (r[0] == UidlSet) return QStringLiteral("RES\t%1\tOK").arg(no);
        if (r[0] == UidlChk)
            return QStringLiteral("UIDLCHK\t%1\t%2\tMAIL%3").arg(no, c.uidlVerdict).arg(r.value(3));
        if (r[0] == MailChk) return QStringLiteral("MAILCHK\t%1\t%2\tMAIL%3").arg(no, c.mailVerdict).arg(r.value(5));
        return QStringLiteral("RES\t%1\tOK").arg(no);
    });
    main.send(fetchCommand(dovecot.port(), c.options));
    EXPECT_EQ(endStatus(), c.status) << main.transcript().toStdString();
    for (const QString& command : c.commands) EXPECT_TRUE(sent(command)) << command.toStdString();
    // The log must mask the password: the rows that log in with PASS expect "PASS ****".
    EXPECT_FALSE(logged(QStringLiteral("S=[PASS secret\r\n]")));
    if (c.options & kOptionApop) {
        // Dovecot takes a right digest: no second login with the password in clear.
        EXPECT_FALSE(logged(QStringLiteral("APOP失敗のため通常系に変更"))) << main.transcript().toStdString();
        EXPECT_FALSE(sent(QStringLiteral("USER")));
        EXPECT_FALSE(sent(QStringLiteral("PASS")));
    }
    if (c.storesMails) {
        EXPECT_EQ(folder.get(QStringLiteral("KivoSock/MAIL1")), kMail1);
        EXPECT_EQ(folder.get(QStringLiteral("KivoSock/MAIL2")), kMail2);
        // Must be an ASSERT, since the next line indexes the list. The last field there is 0 for a
        // mail received whole.
        ASSERT_EQ(linesOf(MAILNote).size(), 2);
        EXPECT_TRUE(linesOf(MAILNote)[0].endsWith(QStringLiteral("MAIL1\t1\t0")));
    } else {
        EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("KivoSock/MAIL1"))));
    }
    // POP3 carries out DELE only at QUIT, so a count of 0 also shows that the session was closed
    // properly.
    dovecot.stop();
    EXPECT_EQ(dovecot.mailsOf(QStringLiteral("taro")).size(), c.leftOnServer);
}

// Each row's status is this plus its options value: options 9 ends with kIn + 9.
const int kIn = kStatusLoggedIn;

// With UIDL, GET leads straight to RETR, while GETTop sends TOP and asks again through MailChk, so
// that row fills both verdicts.
INSTANTIATE_TEST_SUITE_P(
    Verdicts, FetchFromDovecot,
    ::testing::Values(
        FetchCase{"TopThenGet", 0, "", "GET", true, 2, kIn, {"USER taro", "PASS ****", "STAT", "LIST", "TOP 1 0", "RETR 2", "QUIT"}},
        FetchCase{"TopThenGetAndDelete", 0, "", "GETandDEL", true, 0, kIn, {"RETR 1", "DELE 1", "DELE 2"}},
        FetchCase{"TopThenHold", 0, "", "HORYU", false, 2, kIn, {"TOP 2 0", "QUIT"}},
        FetchCase{"TopThenDelete", 0, "", "DEL", false, 0, kIn, {"DELE 1", "DELE 2"}},
        FetchCase{"UidlThenGet", 2, "GET", "", true, 2, kIn + 2, {"UIDL", "RETR 1", "RETR 2"}},
        FetchCase{"UidlThenTopThenGet", 2, "GETTop", "GET", true, 2, kIn + 2, {"UIDL", "TOP 1 0", "RETR 1"}},
        FetchCase{"UidlThenHold", 2, "HORYU", "", false, 2, kIn + 2, {"UIDL", "QUIT"}},
        FetchCase{"Apop", 1, "", "GET", true, 2, kIn + 1, {"APOP taro ", "STAT"}},
        FetchCase{"LoginOnly", 9, "", "", false, 2, kIn + 9, {"APOP taro ", "QUIT"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Reuses the server setup for tests without a parameter; GetParam() must not be called in them.
class FetchFromDovecotOnly : public FetchFromDovecot {};

TEST_F(FetchFromDovecotOnly, WrongPasswordIsLoggedAsNegativeReply) {
    main.send(fetchCommand(dovecot.port(), 0, QStringLiteral("wrong")));
    // The bare error status, without kStatusLoggedIn, because the login itself failed.
    EXPECT_EQ(endStatus(), kStatusError);
    EXPECT_TRUE(loggedStarting(QStringLiteral("[-ERR ")));
    EXPECT_FALSE(loggedStarting(QStringLiteral("S=[STAT")));
}

TEST_F(FetchFromDovecotOnly, ApopRefusedFallsBackToUserAndPass) {
    // The same password stored hashed: Dovecot cannot check an APOP digest
    // against it, but takes it in PASS.
    DovecotServer hashed;
    // This server runs beside the fixture's own, which is started too but not contacted here.
    hashed.addUser(QStringLiteral("taro"), QStringLiteral("secret"), true);
    hashed.addMail(QStringLiteral("taro"), kMail1);
    ASSERT_TRUE(hashed.start()) << hashed.log().toStdString();
    main.setPolicy([](const QStringList& r) {
        if (r[0] == MailChk) return QStringLiteral("MAILCHK\t%1\tGET\tMAIL1").arg(r[1]);
        return QStringLiteral("RES\t%1\tOK").arg(r[1]);
    });
    main.send(fetchCommand(hashed.port(), 1));
    // The status equals that of a successful APOP login, so only the log lines below reveal the
    // fall-back.
    EXPECT_EQ(endStatus(), kStatusLoggedIn + 1) << main.transcript().toStdString();
    EXPECT_TRUE(loggedStarting(QStringLiteral("S=[APOP taro ")));
    EXPECT_TRUE(logged(QStringLiteral("APOP失敗のため通常系に変更")));
    EXPECT_TRUE(loggedStarting(QStringLiteral("S=[USER taro")));
    EXPECT_EQ(folder.get(QStringLiteral("KivoSock/MAIL1")), kMail1);
}

}  // namespace
