// The serving half of the station's road with the real programs: KivoMail
// and KivoSock in a station folder of the test's own, mails in 受信 with
// their rows, and family members' clients (Python's poplib and smtplib,
// fetchmail) on the local servers. Each client must see exactly its
// member's mails as they are stored; deletions and sign-offs move and
// rewrite the member's rows and files; mail handed in lands in 送信 with its row and
// its recipients. Bad clients must not keep the others from being served.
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
#include "tests/support/loopback_port.h"
#include "tests/support/station_process.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <csignal>

namespace {

namespace S = ProxySettings;

const QString kClients = QStringLiteral(KIVO_SOURCE_DIR "/tests/proxy/local_servers/fixtures/local_clients.py");

QByteArray TableLine(const QStringList& cells) {
    QStringList quoted;
    for (const QString& c : cells) quoted << '"' + c + '"';
    return Cp932::encode(quoted.join(',') + "\r\n");
}

// An account row (18 cells): user name, domain, password, PostPet mark,
// master, id, account name.
QByteArray AccountLine(const QString& name, const QString& password, const QString& postPet, const QString& master,
                       const QString& id) {
    return TableLine({name, "smtp.example.jp", "pop.example.jp", "example.jp", password, "25", "110", postPet, master,
                      id, "", "", "0", "0", name, "15", "", ""});
}

// A user row (20 cells): a correspondent paired with a family member.
QByteArray UserLine(const QString& id, const QString& correspondent, const QString& masterHost,
                    const QString& accountId, const QString& petKind) {
    QStringList cells(20);
    cells[0] = correspondent;
    cells[1] = correspondent;
    cells[3] = masterHost;
    cells[5] = petKind;
    cells[8] = accountId;
    cells[10] = id;
    return TableLine(cells);
}

QString Greeting(int port) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    if (!socket.waitForConnected(1000)) return QString();
    if (!socket.canReadLine() && !socket.waitForReadyRead(3000)) return QString();
    return QString::fromLatin1(socket.readLine()).trimmed();
}

QStringList IndexIds(int box) {
    Table table;
    AllDEF::SetTableColumns(TableKinds::kMail, table);
    LVBaseModule::LoadTableFile(table, TableFileName(box), 100, 0);
    QStringList ids;
    for (int row = 1; row <= table.rowCount(); ++row) ids << table.cell(row, MailRow::kMessageId);
    return ids;
}

// The files of a box folder, its index file left out.
QStringList MailFiles(int box) {
    return QDir(MailBoxPath(box)).entryList(QDir::Files, QDir::Name).filter(QRegularExpression("(?<!\\.inf)$"));
}

QStringList Sorted(QStringList list) {
    list.sort();
    return list;
}

class LocalRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        station.folder().put("acount.ini", AccountLine("taro", "Taro-Pass", "N", "0000", "0001") +
                                               AccountLine("jiro", "jiro-1", "N", "0001", "0002") +
                                               AccountLine("hanako", "Hana-Pass", "P", "0000", "0003"));
        station.folder().put("user.ini", UserLine("0001", "friend1@example.org", "jiro@example.jp", "0001", "") +
                                             UserLine("0002", "friend2@example.org", "taro@example.jp", "0001", "") +
                                             UserLine("0003", "pet@example.org", "hanako@example.jp", "0003", "5"));
        forJiro = receive("friend1@example.org", "to jiro", "0001", "");
        forTaro = receive("friend2@example.org", "to taro, opened", "0002", "2026/12/14 09:00:00");
        forAll = receive("shop@example.com", "no user: the account's", "", "");
        forHanako = receive("pet@example.org", "pet mail", "0003", "");
        ASSERT_TRUE(LVBaseModule::SaveTableFile(station.box(0), TableFileName(0), 1, -1));

        smtpPort = kivotest::FreeLoopbackPort();
        pop3Port = kivotest::FreeLoopbackPort();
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
        ASSERT_TRUE(main.start("KivoMail"));
        ASSERT_TRUE(EventWait::until(
            [&] { return Greeting(smtpPort).startsWith("220") && Greeting(pop3Port).startsWith("+OK"); }, 30000));
    }
    void TearDown() override {
        ::kill(pid_t(main.processId()), SIGTERM);
        main.waitForExit(30000);
        EventWait::until([] { return KivoMapActiveChk(SlotSock) == 0; }, 15000);
    }

    // Registers a mail into 受信 as a receive run would, with its owner; the MSID.
    QString receive(const QString& from, const QString& subject, const QString& userId, const QString& lastAccess) {
        const QString source = station.folder().file("incoming.eml");
        station.folder().put("incoming.eml", Cp932::encode("From: " + from + "\r\nTo: family@example.jp\r\nSubject: " +
                                                           subject + "\r\nMessage-Id: <" + QString::number(++mails) +
                                                           "@example.org>\r\n\r\nHello.\r\n.a line that starts "
                                                           "with a dot\r\n\r\nBye.\r\n"));
        MailRegistRecord record;
        std::int32_t answer = 11;
        Table& box = station.box(0);
        if (MailModule::MailFileRegist(box, 0, record, source, kFalse, kTrue, kFalse, QString(), answer) != kTrue)
            return QString();
        box.setCell(record.Row, MailRow::kUserInfo, userId);
        box.setCell(record.Row, MailRow::kMasterAcountId, "0001");
        box.setCell(record.Row, MailRow::kLastAccess, lastAccess);
        return record.MailId;
    }

    // Runs one of the clients to its end; its standard output.
    QString client(const QStringList& arguments, int timeoutMs = 60000) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.setProcessEnvironment(clientEnvironment);
        p.start(python, QStringList{kClients} + arguments);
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
    int smtpPort = 0;
    int pop3Port = 0;
    int mails = 0;
    QString python;
    QProcessEnvironment clientEnvironment;
    QString forJiro, forTaro, forAll, forHanako;
};

TEST_F(LocalRoadTest, EachMemberGetsExactlyItsMailsAndDeletionsMoveThem) {
    ASSERT_FALSE(forTaro.isEmpty());
    QTemporaryDir taroOut, jiroOut;
    // jiro first, deleting nothing: his list is jiro's own mail, his master's
    // correspondents without pets and the account's mail without a user.
    EXPECT_EQ(fetch("jiro", "jiro-1", jiroOut), Sorted({forJiro, forTaro, forAll}));
    // taro deletes the mail he opened.
    EXPECT_EQ(fetch("taro", "Taro-Pass", taroOut, {forTaro}), Sorted({forJiro, forTaro, forAll}));
    for (const QString& msid : {forJiro, forAll}) {
        EXPECT_EQ(read(taroOut.filePath(msid)), stored(QStringLiteral("受信"), msid)) << "RETR gives the stored bytes";
        EXPECT_EQ(read(taroOut.filePath(msid + ".size")).toLongLong(), stored(QStringLiteral("受信"), msid).size());
    }
    EXPECT_EQ(read(taroOut.filePath(forTaro)), stored(QStringLiteral("受信済"), forTaro));
    EXPECT_TRUE(QFile::exists(MailBoxPath(1) + forTaro));
    EXPECT_FALSE(QFile::exists(MailBoxPath(0) + forTaro));
    EXPECT_EQ(Sorted(IndexIds(0)), Sorted({forJiro, forAll, forHanako})) << "RecvMail.inf is rewritten at the sign-off";
    EXPECT_EQ(IndexIds(1), QStringList{forTaro});
    EXPECT_TRUE(QDir(EngineWorkFolder()).entryList(QDir::Files).isEmpty()) << "no served copy is left";

    // hanako's PostPet client is fetchmail; it deletes what it fetched.
    const QString fetchmail = QStandardPaths::findExecutable("fetchmail", {"/usr/bin"});
    if (fetchmail.isEmpty()) GTEST_SKIP() << "fetchmail is not installed";
    QTemporaryDir work;
    const QString rc = work.filePath("fetchmailrc");
    QFile rcFile(rc);
    ASSERT_TRUE(rcFile.open(QIODevice::WriteOnly));
    rcFile.write(QStringLiteral("poll 127.0.0.1 protocol pop3 port %1 user hanako password Hana-Pass sslproto ''\n")
                     .arg(pop3Port).toUtf8());
    rcFile.close();
    rcFile.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QString out = work.filePath("fetched");
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.setProcessEnvironment(clientEnvironment);
    p.start(fetchmail, {"-f", rc, "--all", "--nosyslog", "--invisible", "--pidfile", work.filePath("pid"), "--idfile",
                        work.filePath("ids"), "--mda", QStringLiteral("/bin/sh -c 'cat >> %1'").arg(out)});
    ASSERT_TRUE(EventWait::until([&] { return p.state() == QProcess::NotRunning; }, 60000));
    const QByteArray fetched = read(out);
    QByteArray expected = stored(QStringLiteral("受信済"), forHanako);
    EXPECT_FALSE(expected.isEmpty()) << "hanako's mail was not moved to 受信済";
    expected.replace("\r\n", "\n");
    EXPECT_TRUE(fetched.endsWith(expected) || fetched.endsWith(stored(QStringLiteral("受信済"), forHanako)))
        << fetched.toStdString();
    EXPECT_FALSE(fetched.contains("friend1@example.org")) << "hanako sees no one else's mail";
    EXPECT_EQ(Sorted(IndexIds(0)), Sorted({forJiro, forAll}));
}

TEST_F(LocalRoadTest, MailHandedInLandsInTheSendBoxWithItsRowAndRecipients) {
    QTemporaryDir work;
    const QByteArray mail = "From: Taro <taro@example.jp>\r\nTo: friend2@example.org\r\nBcc: secret@example.net\r\n"
                            "Subject: dinner\r\nMessage-Id: <local-1@example.jp>\r\n"
                            "Date: Mon, 14 Dec 2026 18:00:00 +0900\r\n\r\nSeven?\r\n.\r\n..two dots\r\n";
    QFile file(work.filePath("mail.eml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(mail);
    file.close();
    EXPECT_EQ(client({"send", QString::number(smtpPort), "taro@example.jp", file.fileName(), "friend2@example.org",
                      "secret@example.net"}),
              "sent 0 refused");
    const QStringList sendRows = IndexIds(2);
    ASSERT_EQ(sendRows.size(), 1);
    QByteArray withoutBcc = mail;
    withoutBcc.replace("Bcc: secret@example.net\r\n", "");
    EXPECT_EQ(stored(QStringLiteral("送信"), sendRows[0]), withoutBcc);
    EXPECT_EQ(stored(QStringLiteral("送信"), sendRows[0] + ".rcpt"), "friend2@example.org\r\nsecret@example.net\r\n");
    EXPECT_EQ(MailFiles(2), Sorted({sendRows[0], sendRows[0] + ".rcpt"}));

    // A note to oneself goes to the receive box.
    QFile note(work.filePath("note.eml"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("From: taro@example.jp\r\nTo: taro@example.jp\r\nSubject: note\r\n\r\nmilk\r\n");
    note.close();
    client({"send", QString::number(smtpPort), "taro@example.jp", note.fileName(), "taro@example.jp"});
    EXPECT_EQ(IndexIds(2).size(), 1);
    EXPECT_EQ(IndexIds(0).size(), 5);
}

TEST_F(LocalRoadTest, BadClientsDoNotKeepTheOthersFromBeingServed) {
    client({"garbage", QString::number(pop3Port)});
    client({"garbage", QString::number(smtpPort)});
    // Wrong passwords slow down the logins of their name only (0, 2, 4 s).
    EXPECT_EQ(client({"wrong", QString::number(pop3Port), "taro", "3"}, 60000), "refused 3");
    client({"middata", QString::number(smtpPort), "taro@example.jp", "friend2@example.org"});
    // The station still serves, and the cut mail left nothing behind.
    QTemporaryDir jiroOut;
    EXPECT_EQ(fetch("jiro", "jiro-1", jiroOut), Sorted({forJiro, forTaro, forAll}));
    EXPECT_TRUE(EventWait::until([] { return MailFiles(2).isEmpty(); }, 40000)) << MailFiles(2).join(' ').toStdString();
    EXPECT_TRUE(IndexIds(2).isEmpty());
    EXPECT_TRUE(main.running());
}

TEST_F(LocalRoadTest, AClientsDeletionTakesEffectOnlyAtItsQuit) {
    ASSERT_FALSE(forTaro.isEmpty());
    const QStringList inbox = Sorted(IndexIds(0));
    // Taken back with RSET, or left behind by a client that drops the
    // connection: the mail stays where it is, row and file.
    for (const QString& then : {QStringLiteral("rset"), QStringLiteral("drop")}) {
        EXPECT_TRUE(client({"dele-then", QString::number(pop3Port), "taro", "Taro-Pass", forTaro, then})
                        .startsWith("+OK"));
        EXPECT_TRUE(QFile::exists(MailBoxPath(0) + forTaro)) << then.toStdString();
        EXPECT_FALSE(QFile::exists(MailBoxPath(1) + forTaro)) << then.toStdString();
        EXPECT_EQ(Sorted(IndexIds(0)), inbox) << then.toStdString();
        EXPECT_TRUE(IndexIds(1).isEmpty()) << then.toStdString();
    }
    // Deleted and signed off: now it moves.
    QTemporaryDir taroOut;
    fetch("taro", "Taro-Pass", taroOut, {forTaro});
    EXPECT_TRUE(QFile::exists(MailBoxPath(1) + forTaro));
    EXPECT_FALSE(QFile::exists(MailBoxPath(0) + forTaro));
    EXPECT_EQ(IndexIds(1), QStringList{forTaro});
}

TEST_F(LocalRoadTest, AClientCannotWriteIntoTheChannelsFields) {
    // Hanako's mail waits in the send box.
    QTemporaryDir work;
    QFile file(work.filePath("queued.eml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("From: hanako@example.jp\r\nTo: friend1@example.org\r\nSubject: queued\r\n\r\nmine\r\n");
    file.close();
    client({"send", QString::number(smtpPort), "hanako@example.jp", file.fileName(), "friend1@example.org"});
    const QStringList queued = IndexIds(2);
    ASSERT_EQ(queued.size(), 1);
    const QByteArray mail = stored(QStringLiteral("送信"), queued[0]);
    const QByteArray recipients = stored(QStringLiteral("送信"), queued[0] + ".rcpt");
    ASSERT_FALSE(mail.isEmpty());

    // A TAB in MAIL FROM would name her mail as the one handed in.
    const QStringList smtp = client({"raw", QString::number(smtpPort), "HELO me",
                                     "MAIL FROM:<taro@example.jp\\t" + MailBoxPath(2) + queued[0] + ">",
                                     "RCPT TO:<friend2@example.org>", "DATA", "=From: taro@example.jp",
                                     "=To: friend2@example.org", "=", "=x", "."})
                                 .split('\n');
    ASSERT_GE(smtp.size(), 2);
    EXPECT_EQ(smtp[1], "501 Syntax error in parameters or arguments");
    EXPECT_EQ(IndexIds(2), queued);
    EXPECT_EQ(stored(QStringLiteral("送信"), queued[0]), mail);
    EXPECT_EQ(stored(QStringLiteral("送信"), queued[0] + ".rcpt"), recipients);

    // A TAB in APOP would put a captured stamp and digest in place of the
    // session's stamp.
    const QString oldStamp = QStringLiteral("<1.2@localhost>");
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash((oldStamp + "Taro-Pass").toLatin1(), QCryptographicHash::Md5).toHex());
    EXPECT_EQ(client({"raw", QString::number(pop3Port), "APOP taro\\t" + oldStamp + "\\t" + digest}),
              "-ERR invalid character in argument");
    // A true APOP login still works.
    EXPECT_EQ(client({"apop", QString::number(pop3Port), "taro", "Taro-Pass"}).left(3), "(3,");
}

}  // namespace
