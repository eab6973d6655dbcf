/*
 * Checks the tab-separated command lines the proxy sends to its engine. The line builders get an
 * account row and an environment as arguments and are compared field by field, while the two start
 * requests find their account through the table registry and are judged by their result and the
 * log. Rows come from AddAccount and environments from Env, so each case states just what differs.
 */
#include "foundation/channel/sock_protocol.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "platform/data_protection.h"
#include "proxy/core/proxy_log.h"
#include "proxy/engine_link/engine_commands.h"

#include <gtest/gtest.h>

namespace {

// One account row: user, SMTP host, POP3 host, domain, password, ports,
// master, id, options, login flag and login name.
int AddAccount(Table& t, const QString& user, const QString& pop3Host, const QString& options,
               const QString& useLogin, const QString& login) {
    const int row = t.addRow(user);
    t.setCell(row, 1, "smtp.example.jp");
    t.setCell(row, 2, pop3Host);
    t.setCell(row, 3, "example.jp");
    t.setCell(row, 4, "secret");
    t.setCell(row, 5, "587");
    t.setCell(row, 6, "995");
    // Columns 8 and 9 get different values so that a mix-up would show: the commands must carry
    // "0001" from column 9, which is also what the start requests are given.
    t.setCell(row, 8, "0000");
    t.setCell(row, 9, "0001");
    t.setCell(row, 12, options);
    t.setCell(row, 13, useLogin);
    t.setCell(row, 14, login);
    return row;
}

// The three scanner values go together here: scanning is either installed, on and set, or none of
// these.
EngineCommands::Environment Env(bool scanOn = false) {
    EngineCommands::Environment env;
    env.logListHandle = 1;
    env.engineWorkFolder = "/st/KivoSock/";
    env.sendBoxFolder = "/st/送信/";
    env.mailScanInstalled = scanOn;
    env.mailScanOn = scanOn;
    env.virusScanSetting = scanOn ? 1 : 0;
    return env;
}

// Empty fields keep their tabs, so a comparison also checks how many fields there are.
QString Line(const QStringList& f) { return f.join('\t'); }

TEST(EngineCommandsTest, LocalServers) {
    // Server lines are filled up with empty fields to eleven, as many as the client commands have.
    // The SMTP server gets the send box folder, the POP3 server the engine's work folder.
    EXPECT_EQ(Line(EngineCommands::ServerCommand(true, 25, Env())), "SSMTP\t1\t25\t/st/送信/\t\t\t\t\t\t\t");
    EXPECT_EQ(Line(EngineCommands::ServerCommand(false, 110, Env())),
              "SPOP3\t1\t110\t/st/KivoSock/\t\t\t\t\t\t\t");
}

TEST(EngineCommandsTest, FetchCommands) {
    struct Case {
        const char* name;
        const char* host;
        const char* options;
        const char* useLogin;
        const char* login;
        bool normal;
        bool scan;
        const char* expected;
    };
    // Options "9" become 1 in a normal fetch and stay 9 otherwise, while empty options become 0.
    // With the scanner on, the host turns into localhost and the real one is added to the user
    // name, as in "taro/pop.example.jp"; a host that already is localhost, in any case of letters,
    // is left as it is.
    const Case cases[] = {
        {"login name used", "pop.example.jp", "9", "1", "taro-login", true, false,
         "CPOP3\t1\t995\t/st/KivoSock/\t1\t\t0001\tpop.example.jp\ttaro\tsecret\ttaro-login"},
        {"login flag 0: user name", "pop.example.jp", "9", "0", "taro-login", false, false,
         "CPOP3\t1\t995\t/st/KivoSock/\t9\t\t0001\tpop.example.jp\ttaro\tsecret\ttaro"},
        {"empty login: user name", "pop.example.jp", "", "1", "", true, false,
         "CPOP3\t1\t995\t/st/KivoSock/\t0\t\t0001\tpop.example.jp\ttaro\tsecret\ttaro"},
        {"scanner proxy", "pop.example.jp", "2", "0", "", true, true,
         "CPOP3\t1\t995\t/st/KivoSock/\t2\t\t0001\tlocalhost\ttaro/pop.example.jp\tsecret\ttaro/pop.example.jp"},
        {"scanner leaves localhost", "LOCALHOST", "2", "0", "", true, true,
         "CPOP3\t1\t995\t/st/KivoSock/\t2\t\t0001\tLOCALHOST\ttaro\tsecret\ttaro"},
    };
    for (const Case& c : cases) {
        Table t;
        AllDEF::SetTableColumns(TableKinds::kAcount, t);
        const int row = AddAccount(t, "taro", c.host, c.options, c.useLogin, c.login);
        EXPECT_EQ(Line(EngineCommands::Pop3Command(t, row, c.normal, Env(c.scan))), c.expected) << c.name;
    }
}

TEST(EngineCommandsTest, SendCommandAndItsLogCopy) {
    Table t;
    AllDEF::SetTableColumns(TableKinds::kAcount, t);
    const int row = AddAccount(t, "taro", "pop.example.jp", "9", "1", "");
    // The mail number 42 stands where a fetch has an empty field. The empty login stays empty
    // here, although a fetch would put the user name in its place.
    const QString line = Line(EngineCommands::SmtpCommand(t, row, 42, Env()));
    EXPECT_EQ(line, "CSMTP\t1\t587\t/st/KivoSock/\t9\t42\t0001\tsmtp.example.jp\ttaro\tsecret\t");
    EXPECT_EQ(SockProtocol::PasswordMasked(line),
              "CSMTP\t1\t587\t/st/KivoSock/\t9\t42\t0001\tsmtp.example.jp\ttaro\t****\t");
}

// A kept password its key did not open never goes to the provider as its
// protected text: the account is not connected and the log says why.
TEST(EngineCommandsTest, AnUnopenedPasswordIsNeverSent) {
    Table t;
    AllDEF::SetTableColumns(TableKinds::kAcount, t);
    const int row = AddAccount(t, "taro", "pop.example.jp", "9", "0", "");
    // The mark in front makes the cell count as protected text, unlike the plain "secret" of the
    // other tests.
    const QString marked = QString::fromLatin1(DataProtection::kMark) + QStringLiteral("c2VjcmV0");
    t.setCell(row, 4, marked);
    // The start requests are given just the account's id, so the table has to be found as number 7
    // in the registry.
    RegisterTable(7, &t);
    ProxyLog::Add(QStringLiteral("before"));
    EXPECT_EQ(EngineCommands::CPOP3StartReq(QStringLiteral("0001"), true), 0);
    EXPECT_EQ(EngineCommands::CSMTPStartReq(QStringLiteral("0001"), 42), 0);
    // Done before the ASSERT lines, which may leave the test early and would then leave a pointer
    // to a destroyed table behind.
    RegisterTable(7, nullptr);
    // The log keeps its last lines: the two after the mark are the commands' answers.
    const CommLogList& log = ProxyLog::List();
    ASSERT_GE(log.count(), 3);
    // The marker standing exactly third from the end proves that each request logged one line and
    // no more.
    ASSERT_TRUE(log.text(log.count() - 3).endsWith(QStringLiteral("before"))) << log.text(log.count() - 3).toStdString();
    const QStringList logged{log.text(log.count() - 2), log.text(log.count() - 1)};
    for (const QString& line : logged) {
        EXPECT_FALSE(line.contains(QStringLiteral("CPOP3")) || line.contains(QStringLiteral("CSMTP")))
            << line.toStdString();
        EXPECT_FALSE(line.contains(DataProtection::kMark)) << line.toStdString();
        // The account is named by its user and its domain from column 3.
        EXPECT_TRUE(line.contains(QStringLiteral("taro@example.jp"))) << line.toStdString();
    }
}

}  // namespace
