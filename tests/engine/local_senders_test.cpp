// Who may hand mail to the local SMTP server, in an engine of the test's own
// process: a client of another local account is refused with a 550 that
// names its account, and the refusal is logged, until that account logs in
// to the local POP3 server with a right password; then its mail is taken.
// Both loopback addresses (127.0.0.1 and ::1) keep the rule.
#include "tests/engine/smtp_session_fixture.h"
#include "tests/support/local_accounts.h"

#include "engine/sessions/pop3_server/pop3_server.h"
#include "engine/sessions/smtp_server/smtp_server_texts.h"

#include <unistd.h>

namespace {

// A mail client's one try (host, port): its answer ("sent", or the
// refusal's code and text).
const QString kSendScript = QStringLiteral(
    "import smtplib, sys\n"
    "try:\n"
    "    with smtplib.SMTP(sys.argv[1], int(sys.argv[2]), timeout=20) as c:\n"
    "        c.sendmail('taro@example.jp', ['a@example.org'], b'Subject: x\\r\\n\\r\\nx\\r\\n')\n"
    "    print('sent')\n"
    "except smtplib.SMTPResponseException as e:\n"
    "    print(e.smtp_code, e.smtp_error.decode())\n");
// A member's mail check (host, port, password): "+OK" when the login was
// taken, else "-ERR".
const QString kCheckScript = QStringLiteral(
    "import poplib, sys\n"
    "box = poplib.POP3(sys.argv[1], int(sys.argv[2]), timeout=20)\n"
    "box.user('taro')\n"
    "try:\n"
    "    box.pass_(sys.argv[3])\n"
    "    print('+OK')\n"
    "    box.quit()\n"
    "except poplib.error_proto:\n"
    "    print('-ERR')\n");

class LocalSenders : public kivotest::SmtpSessionTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        SmtpSessionTest::SetUp();
        SessionKinds::Register(SockProtocol::SPOP3, SockProtocol::KindSPOP3, Pop3Server::Run);
    }
    void TearDown() override {
        SmtpSessionTest::TearDown();
        SessionKinds::Unregister(SockProtocol::SPOP3);
    }
    // Runs a script as the account; what it printed.
    QString runAs(const kivotest::LocalAccount& account, const QString& script, const QStringList& arguments) {
        QProcess p;
        kivotest::RunAs(p, account);
        p.start(kivotest::kDebianPython, QStringList{QStringLiteral("-I"), QStringLiteral("-c"), script} + arguments);
        EventWait::until([&] { return p.state() == QProcess::NotRunning; }, 60000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
};

TEST_P(LocalSenders, AnotherAccountIsRefusedAndLoggedUntilItLogsIn) {
    const QString host = QString::fromLatin1(GetParam());
    if (::geteuid() != 0) GTEST_SKIP() << "running a client as another local account (nobody) needs root";
    if (host == QStringLiteral("::1") && !kivotest::HasIpv6Loopback()) GTEST_SKIP() << "no IPv6 loopback here";
    const std::optional<kivotest::LocalAccount> nobody = kivotest::TestAccount("nobody");
    if (!nobody) GTEST_SKIP() << "this computer has no local account nobody";
    // The main program takes the right password, with a hold of 5 minutes.
    main.setPolicy([](const QStringList& r) {
        if (r[0] == SockProtocol::UserChk && r.value(3) != QStringLiteral("secret"))
            return QStringLiteral("RES\t%1\tNG").arg(r[1]);
        if (r[0] == SockProtocol::UserChk) return QStringLiteral("RES\t%1\tOK\t0\t5").arg(r[1]);
        return QStringLiteral("RES\t%1\tOK").arg(r[1]);
    });
    const QString smtp = QString::number(startServer());
    const int pop3 = kivotest::FreeLoopbackPort();
    main.send(QStringList{SockProtocol::SPOP3, QStringLiteral("7"), QString::number(pop3), workFolder(), QString(),
                          QString(), QString(), QString(), QString(), QString(), QString()}
                  .join(QLatin1Char('\t')));
    ASSERT_TRUE(EventWait::until(
        [pop3] { return kivotest::LoopbackPortListenedBy(pop3, QCoreApplication::applicationPid()); }, 10000));

    const QString refused = QStringLiteral(
        "550 Not accepted from local account nobody: only the station's own account, or one that has just logged in "
        "to this station's POP3 server (POP before SMTP), may send");
    EXPECT_EQ(runAs(*nobody, kSendScript, {host, smtp}), refused);
    EXPECT_TRUE(main.logShows(SmtpServerTexts::SenderRefused.arg(QStringLiteral("nobody"))));
    EXPECT_EQ(runAs(*nobody, kCheckScript, {host, QString::number(pop3), QStringLiteral("guess")}),
              QStringLiteral("-ERR"));
    EXPECT_EQ(runAs(*nobody, kSendScript, {host, smtp}), refused) << "a wrong password opens nothing";
    EXPECT_EQ(runAs(*nobody, kCheckScript, {host, QString::number(pop3), QStringLiteral("secret")}),
              QStringLiteral("+OK"));
    EXPECT_EQ(runAs(*nobody, kSendScript, {host, smtp}), QStringLiteral("sent")) << main.transcript().toStdString();
    int notes = 0;
    for (const QString& line : main.lines()) notes += line.startsWith(SockProtocol::RECVNote + QLatin1Char('\t'));
    EXPECT_EQ(notes, 1);
}

INSTANTIATE_TEST_SUITE_P(Loopbacks, LocalSenders, ::testing::Values("127.0.0.1", "::1"),
                         [](const auto& info) { return std::string(info.index == 0 ? "Ipv4" : "Ipv6"); });

}  // namespace
