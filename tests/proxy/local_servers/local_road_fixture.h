// The station of the local servers' road tests: KivoMail and KivoSock in a
// station folder of the test's own, three family members' accounts, mails in
// 受信 with their rows, the local servers on ports the test chose, and the
// family's clients (local_clients.py, fetchmail) to run against them.
#pragma once

#include "foundation/channel/channel_words.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/truth.h"
#include "maillib/regist/mail_file_regist.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "proxy/core/proxy_settings_names.h"
#include "tests/maillib/regist/station_boxes.h"
#include "tests/proxy/kivomail_station.h"
#include "tests/support/local_accounts.h"
#include "tests/support/loopback_port.h"
#include "tests/support/outside_tool.h"
#include "tests/support/station_process.h"
#include "tests/support/station_waits.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>

namespace kivotest {

namespace LocalRoad {

namespace S = ProxySettings;

inline const QString kClients = QStringLiteral(KIVO_SOURCE_DIR "/tests/proxy/local_servers/fixtures/local_clients.py");

// An account row (18 cells): user name, domain, password, PostPet mark,
// master, id, account name; its provider's SMTP server on loopback when a
// port is given.
inline QByteArray AccountLine(const QString& name, const QString& password, const QString& postPet, const QString& master,
                       const QString& id, int smtpServerPort = 0) {
    return AccountRowLine({name, smtpServerPort ? "127.0.0.1" : "smtp.example.jp", "pop.example.jp", "example.jp",
                           password, smtpServerPort ? QString::number(smtpServerPort) : "25", "110", postPet, master,
                           id, "", "", "0", "0", name, "15", "", ""});
}

// A user row (20 cells): a correspondent paired with a family member.
inline QByteArray UserLine(const QString& id, const QString& correspondent, const QString& masterHost,
                    const QString& accountId, const QString& petKind) {
    QStringList cells(20);
    cells[0] = correspondent;
    cells[1] = correspondent;
    cells[3] = masterHost;
    cells[5] = petKind;
    cells[8] = accountId;
    cells[10] = id;
    // A table row of any kind is written as an account row is: every cell quoted.
    return AccountRowLine(cells);
}

inline QStringList IndexIds(int box) {
    Table table;
    AllDEF::SetTableColumns(TableKinds::kMail, table);
    LVBaseModule::LoadTableFile(table, TableFileName(box), 100, 0);
    QStringList ids;
    for (int row = 1; row <= table.rowCount(); ++row) ids << table.cell(row, MailRow::kMessageId);
    return ids;
}

// The ids of a box's index file once it holds that many rows: a mail a
// client handed in is filed a moment after its client heard 250.
inline QStringList IndexIdsOnce(int box, qsizetype rows) {
    EventWait::until([&] { return IndexIds(box).size() == rows; }, kRoadWaitMs);
    return IndexIds(box);
}

// The files of a box folder, its index file left out.
inline QStringList MailFiles(int box) {
    return QDir(MailBoxPath(box)).entryList(QDir::Files, QDir::Name).filter(QRegularExpression("(?<!\\.inf)$"));
}

inline QStringList Sorted(QStringList list) {
    list.sort();
    return list;
}

}  // namespace LocalRoad

class LocalRoadStation : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace LocalRoad;
        station.folder().put("acount.ini", AccountLine("taro", "Taro-Pass", "N", "0000", "0001", providerPort) +
                                               AccountLine("jiro", "jiro-1", "N", "0001", "0002", providerPort) +
                                               AccountLine("hanako", "Hana-Pass", "P", "0000", "0003", providerPort));
        station.folder().put("user.ini", UserLine("0001", "friend1@example.org", "jiro@example.jp", "0001", "") +
                                             UserLine("0002", "friend2@example.org", "taro@example.jp", "0001", "") +
                                             UserLine("0003", "pet@example.org", "hanako@example.jp", "0003", "5"));
        forJiro = receive("friend1@example.org", "to jiro", "0001", "");
        forTaro = receive("friend2@example.org", "to taro, opened", "0002", "2026/12/14 09:00:00");
        forAll = receive("shop@example.com", "no user: the account's", "", "");
        forHanako = receive("pet@example.org", "pet mail", "0003", "");
        moreMail();
        ASSERT_TRUE(LVBaseModule::SaveTableFile(station.box(0), TableFileName(0), 1, -1));

        smtpPort = kivotest::FreeLoopbackPort();
        if (pop3Port == 0) pop3Port = kivotest::FreeLoopbackPort();
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kSmtpPort, QString::number(smtpPort));
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kPop3Port, QString::number(pop3Port));
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kProgramState, "0");
        // Read mail moves by age only after 30 days, so nothing leaves 受信
        // at start-up; with the rule on, a client's deletion moves unread
        // mail too (外部メーラー削除 keeps its default 1).
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kUnreadRule, "130");
        // No desktop tools for the main program: the default-mail-program
        // step finds nothing to run.
        // Debian's own Python first: a version manager's shim costs
        // seconds a start.
        python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
        if (python.isEmpty()) python = QStandardPaths::findExecutable("python3");
        ASSERT_FALSE(python.isEmpty());
        clientEnvironment = QProcessEnvironment::systemEnvironment();
        path.set(emptyBin.path());
        if (keepMainErrors) main.keepStandardError();
        ASSERT_TRUE(main.start("KivoMail"));
        if (!waitForServers) return;
        ASSERT_TRUE(EventWait::until(
            [&] { return Greeting(smtpPort).startsWith("220") && Greeting(pop3Port).startsWith("+OK"); },
            kRoadWaitMs));
    }
    void TearDown() override {
        // A set-up that ended before the start has no program to end (and
        // process id 0 would name our own group).
        if (!main.running()) return;
        ::kill(pid_t(main.processId()), SIGTERM);
        main.waitForExit(30000);
        EventWait::until([] { return KivoMapActiveChk(SlotSock) == 0; }, 15000);
    }

    // A case's own mails of 受信, registered before the station starts.
    virtual void moreMail() {}

    // Registers a mail into 受信 as a receive run would, with its owner; the MSID.
    QString receive(const QString& from, const QString& subject, const QString& userId, const QString& lastAccess) {
        return receiveBytes(Cp932::encode("From: " + from + "\r\nTo: family@example.jp\r\nSubject: " + subject +
                                          "\r\nMessage-Id: <" + QString::number(++mails) +
                                          "@example.org>\r\n\r\nHello.\r\n.a line that starts with a dot\r\n"
                                          "\r\nBye.\r\n"),
                            userId, lastAccess);
    }
    QString receiveBytes(const QByteArray& mail, const QString& userId, const QString& lastAccess,
                         const QString& uidl = {}) {
        const QString source = station.folder().file("incoming.eml");
        station.folder().put("incoming.eml", mail);
        MailRegistRecord record;
        std::int32_t answer = 11;
        Table& box = station.box(0);
        if (MailModule::MailFileRegist(box, 0, record, source, kFalse, kTrue, kFalse, QString(), answer) != kTrue)
            return QString();
        box.setCell(record.Row, MailRow::kUserInfo, userId);
        box.setCell(record.Row, MailRow::kMasterAcountId, "0001");
        box.setCell(record.Row, MailRow::kLastAccess, lastAccess);
        box.setCell(record.Row, MailRow::kUidl, uidl);
        return record.MailId;
    }

    // Runs one of the clients to its end; its standard output.
    QString client(const QStringList& arguments, int timeoutMs = 60000) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.setProcessEnvironment(clientEnvironment);
        p.start(python, QStringList{LocalRoad::kClients} + arguments);
        return output(p, arguments, timeoutMs);
    }
    // The same as a program of another local account, which may not read
    // the test's folders: the clients go as the command's text, and Python
    // ignores the test's environment.
    QString clientAs(const kivotest::LocalAccount& account, const QStringList& arguments, int timeoutMs = 60000) {
        QFile script(LocalRoad::kClients);
        if (!script.open(QIODevice::ReadOnly)) return QStringLiteral("<no clients>");
        QProcess p;
        kivotest::RunAs(p, account);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(python, QStringList{"-I", "-c", QString::fromUtf8(script.readAll())} + arguments);
        return output(p, arguments, timeoutMs);
    }
    // A program of the test's own holding the port at the loopback address
    // (how: "listening", or "bound" without listening) until its standard
    // input closes.
    static ::testing::AssertionResult hold(QProcess& holder, int port, const QString& address, const QString& how) {
        holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        holder.start(ToolPath(QStringLiteral("python3")),
                     {LocalRoad::kClients, QStringLiteral("hold"), QString::number(port), address, how});
        if (!holder.waitForReadyRead(10000) || holder.readAllStandardOutput().trimmed() != "ready")
            return ::testing::AssertionFailure() << "the port was not held at " << address.toStdString();
        return ::testing::AssertionSuccess();
    }
    // What a started client wrote once it ended.
    static QString output(QProcess& p, const QStringList& arguments, int timeoutMs) {
        EventWait::until([&] { return p.state() == QProcess::NotRunning; }, timeoutMs);
        EXPECT_EQ(p.exitCode(), 0) << arguments.join(' ').toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // What a member's poplib client fetched: the files named by UIDL.
    QStringList fetch(const QString& user, const QString& password, QTemporaryDir& out,
                      const QStringList& dele = {}) {
        QStringList args{"fetch", QString::number(pop3Port), user, password, out.path()};
        if (!dele.isEmpty()) args << "--dele" << dele;
        client(args);
        return QDir(out.path()).entryList({"*"}, QDir::Files, QDir::Name).filter(QRegularExpression("^[^.]+$"));
    }
    // fetchmail as a member's client with the plain poll line its manual
    // gives (its path: fetchmailPath, empty when it is not installed), every
    // mail it fetched appended to `out` by its delivery command; what it
    // wrote. Each run keeps its files in `work`.
    static QString fetchmailPath() { return QStandardPaths::findExecutable("fetchmail", {"/usr/bin"}); }
    QString fetchmail(const QString& user, const QString& password, const QTemporaryDir& work, const QString& out) {
        const QString rc = work.filePath("fetchmailrc");
        QFile rcFile(rc);
        EXPECT_TRUE(rcFile.open(QIODevice::WriteOnly));
        rcFile.write(QStringLiteral("poll 127.0.0.1 protocol pop3 port %1 user %2 password %3 sslproto ''\n")
                         .arg(pop3Port).arg(user, password).toUtf8());
        rcFile.close();
        rcFile.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setProcessEnvironment(clientEnvironment);
        p.start(fetchmailPath(), {"-f", rc, "--nosyslog", "--invisible", "--pidfile", work.filePath("pid"),
                                  "--idfile", work.filePath("ids"), "--mda",
                                  QStringLiteral("/bin/sh -c 'cat >> %1'").arg(out)});
        EXPECT_TRUE(EventWait::until([&] { return p.state() == QProcess::NotRunning; }, 60000));
        const QString said = QString::fromUtf8(p.readAll());
        std::fprintf(stderr, "%s", said.toUtf8().constData());
        return said;
    }
    QByteArray stored(const QString& box, const QString& msid) const {
        return station.folder().get(box + "/" + msid);
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    kivotest::StationBoxes station;
    QTemporaryDir emptyBin;
    kivotest::ScopedEnvironment path{"PATH"};
    kivotest::StationProcess main;
    // Set before SetUp: KivoMail's standard error (where its boxes go
    // without a display) is kept for main.standardError(); the start is not
    // waited for (the local servers may not come up); the POP3 port (else
    // one of the test's own); the provider's SMTP port of every account.
    bool keepMainErrors = false;
    bool waitForServers = true;
    int smtpPort = 0;
    int pop3Port = 0;
    int providerPort = 0;
    int mails = 0;
    QString python;
    QProcessEnvironment clientEnvironment;
    QString forJiro, forTaro, forAll, forHanako;
};

}  // namespace kivotest
