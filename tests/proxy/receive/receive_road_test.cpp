// The receive road with the real programs: KivoMail and KivoSock in a station
// folder of the test's own fetch from Dovecot. Every fetched mail lies in
// 受信 byte for byte with its row in "RecvMail.inf"; nothing is lost or
// filed twice when the provider or either program goes away mid-run.
#include "foundation/tables/rows/mail_row.h"
#include "tests/proxy/receive/receive_road_fixture.h"
#include "proxy/receive/receive_texts.h"
#include "tests/support/build_paths.h"
#include "tests/support/small_disk.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>

namespace {

using namespace receiveroad;

TEST_F(ReceiveRoadTest, EveryMailIsFiledWithItsRowAndLeavesTheProvider) {
    QList<QByteArray> sent;
    QSet<QByteArray> expected;
    for (int i = 0; i < 20; ++i) sent << Mail(i, 2000 * (i + 1));
    sent << "From: x@y.jp\r\nSubject: no header end\r\nX-Tail: 1\r\n";  // no empty line at all
    for (const QByteArray& m : sent) {
        dovecot.addMail(QStringLiteral("taro"), m);
        expected << Sha(m);
    }
    ASSERT_TRUE(dovecot.start());
    Accounts();
    ASSERT_TRUE(Start());
    Receive();
    ASSERT_TRUE(EventWait::until([&] { return dovecot.mailCountOf("taro") == 0; }, kRunMs)) << dovecot.log().toStdString();
    ASSERT_TRUE(EventWait::until([&] { return StoredCount() == sent.size(); }, 10000));
    CheckReceiveBox(expected, true);
    Table rows;
    ASSERT_EQ(Rows("受信/RecvMail.inf", TableKinds::kMail, rows), sent.size());
    for (int r = 1; r <= rows.rowCount(); ++r) {
        EXPECT_EQ(rows.cell(r, 15), "未開封");
        EXPECT_EQ(rows.cell(r, 16), "0001");
        EXPECT_FALSE(rows.cell(r, 24).isEmpty());
    }
    // A second run finds nothing new and files nothing twice.
    dovecot.addMail(QStringLiteral("taro"), Mail(99));
    expected << Sha(Mail(99));
    // A start while the first run has not yet closed is ignored: ask again.
    ASSERT_TRUE(ReceiveUntil([&] { return StoredCount() == sent.size() + 1; }));
    ASSERT_TRUE(EventWait::until([&] { return dovecot.mailCountOf("taro") == 0; }, kRunMs));
    CheckReceiveBox(expected, true);
}

TEST_F(ReceiveRoadTest, AFiftyMegabyteMailArrivesWhole) {
    const QByteArray big = Mail(1, 50 * 1024 * 1024);
    dovecot.addMail(QStringLiteral("taro"), big);
    ASSERT_TRUE(dovecot.start());
    Accounts();
    ASSERT_TRUE(Start());
    Receive();
    // Sent, written, synced and read again by sanitized programs: on two
    // busy cores such a run alone comes near the wait for a plain one.
    constexpr int kBigRunMs = 2 * kRunMs;
    ASSERT_TRUE(EventWait::until([&] { return dovecot.mailCountOf("taro") == 0; }, kBigRunMs));
    // The box is filed once the run's mails are in: after the provider has
    // deleted them.
    ASSERT_TRUE(EventWait::until([&] { return StoredCount() == 1; }, kBigRunMs));
    CheckReceiveBox({Sha(big)}, true);
}

TEST_F(ReceiveRoadTest, HeldAndRuleDeletedMailFollowTheScreening) {
    const QByteArray spam = Mail(1, 200);
    const QByteArray deleted = "From: killer@bad.example\r\nSubject: go\r\n\r\nbad\r\n";
    const QByteArray good = Mail(3, 300);
    for (const QByteArray& m : {spam, deleted, good}) dovecot.addMail(QStringLiteral("taro"), m);
    const QByteArray headersOnly = Mail(4, 100);
    dovecot.addMail(QStringLiteral("hana"), headersOnly);
    ASSERT_TRUE(dovecot.start());
    Accounts(2, 2 + 4);
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kSpamMode, "1");
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kCheckAccounts, "00010002");
    folder.put("meiwakefrom.ini", Cp932::encode(QString::fromUtf8("\"sender1@example.org\",\"0\"\r\n\"*killer*\",\"1\"\r\n")));
    ASSERT_TRUE(Start());
    Receive();
    ASSERT_TRUE(EventWait::until([&] { return dovecot.mailCountOf("taro") == 1 && StoredCount() == 1; }, kRunMs));
    // The rule-deleted mail passes through the table as "削除待" until the
    // server has deleted it; the two held rows remain.
    ASSERT_TRUE(EventWait::until([&] {
        Table t;
        if (Rows("迷惑/MeiwakuMail.inf", TableKinds::kMeiwaku, t) != 2) return false;
        for (int r = 1; r <= t.rowCount(); ++r)
            if (t.cell(r, 0) != QString::fromUtf8("保留中")) return false;
        return true;
    }, kRunMs));
    EXPECT_EQ(dovecot.mailsOf("taro").first(), spam);
    EXPECT_EQ(dovecot.mailsOf("hana").size(), 1);
    CheckReceiveBox({Sha(good)}, true);
    Table held;
    Rows("迷惑/MeiwakuMail.inf", TableKinds::kMeiwaku, held);
    QStringList notices;
    for (int r = 1; r <= held.rowCount(); ++r) {
        EXPECT_EQ(held.cell(r, 0), "保留中");
        const QByteArray notice = folder.get("迷惑/" + held.cell(r, 6));
        const QByteArray& mail = held.cell(r, 5) == "example.jp" ? spam : headersOnly;
        const QByteArray header = mail.left(mail.indexOf("\r\n\r\n") + 4);
        if (held.cell(r, 5) == "example.jp") {
            EXPECT_EQ(held.cell(r, 2), "sender1@example.org");
            EXPECT_EQ(notice, header + Cp932::encode(QString::fromUtf8("\r\n差出人：[sender1@example.org]\r\n"
                                                     "が迷惑メールとして登録されています。\r\n")));
        } else {
            EXPECT_EQ(held.cell(r, 5), "other.jp");
            EXPECT_EQ(notice, header + Cp932::encode(QString::fromUtf8("\r\n[ヘッダーのみ受信]設定によって登録されたメールです。\r\n"
                                                     "取込みか削除を指定してください。")));
        }
    }
}

// A provider that drops the connection in the middle of a mail: a small
// POP3 peer of the test's own that sends half of the mail and hangs up.
// Nothing is filed, nothing is deleted there, and a second run does the same.
constexpr char kDroppingPeer[] = R"(import socket, sys
port, log = int(sys.argv[1]), open(sys.argv[2], "a")
mail = b"From: a@b.jp\r\nSubject: cut\r\n\r\n" + b"0123456789" * 20000 + b"\r\n"
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", port))
server.listen(5)
while True:
    c, _ = server.accept()
    c.sendall(b"+OK ready\r\n")
    for line in c.makefile("rb"):
        log.write(line.decode().strip() + "\n")
        log.flush()
        cmd = line.split()[0].upper() if line.split() else b""
        if cmd in (b"USER", b"PASS"): c.sendall(b"+OK\r\n")
        elif cmd == b"STAT": c.sendall(b"+OK 1 %d\r\n" % len(mail))
        elif cmd == b"LIST": c.sendall(b"+OK\r\n1 %d\r\n.\r\n" % len(mail))
        elif cmd == b"UIDL": c.sendall(b"+OK\r\n1 cut-1\r\n.\r\n")
        elif cmd == b"TOP": c.sendall(b"+OK\r\n" + mail[:mail.index(b"\r\n\r\n") + 4] + b".\r\n")
        elif cmd == b"RETR":
            c.sendall(b"+OK\r\n" + mail[:len(mail) // 2])
            break
        elif cmd == b"QUIT":
            c.sendall(b"+OK\r\n")
            break
        else: c.sendall(b"-ERR\r\n")
    c.close()
)";

TEST_F(ReceiveRoadTest, AProviderThatDropsMidMailLosesNothing) {
    const int port = kivotest::FreeLoopbackPort();
    folder.put("peer.py", kDroppingPeer);
    QProcess peer;
    // The station runs without desktop tools on its PATH: python3 by its place.
    const QString python = QStandardPaths::findExecutable("python3", {"/usr/local/bin", "/usr/bin"});
    ASSERT_FALSE(python.isEmpty());
    peer.start(python, {folder.file("peer.py"), QString::number(port), folder.file("peer.log")});
    ASSERT_TRUE(peer.waitForStarted());
    // Ready once it listens; a probe connection would reach its accept loop
    // and, closed with the greeting unread, reset it.
    ASSERT_TRUE(EventWait::until([&] { return kivotest::LoopbackPortListenedBy(port, peer.processId()); }, 10000));
    Accounts(2, 2, port);
    ASSERT_TRUE(Start());
    // Each cut run gets time to show a wrong filing; a start while it is still
    // closing is ignored, so the second run is asked for until it comes.
    for (int run = 1; run <= 2; ++run) {
        ASSERT_TRUE(ReceiveUntil([&] { return folder.get("peer.log").count("RETR") >= run; }));
        EventWait::pumpFor(1500);
    }
    const QByteArray log = folder.get("peer.log");
    EXPECT_FALSE(log.contains("DELE")) << log.toStdString();
    EXPECT_EQ(StoredCount(), 0);
    Table rows;
    EXPECT_EQ(Rows("受信/RecvMail.inf", TableKinds::kMail, rows), 0);
    peer.kill();
    peer.waitForFinished();
}

class ReceiveKillTest : public ReceiveRoadTest, public ::testing::WithParamInterface<bool> {};

// kill -9 of the engine (false) or of the main program (true) in the middle
// of a run: what the provider deleted is stored with its row, and the next
// run brings the rest exactly once.
TEST_P(ReceiveKillTest, AKilledProgramLosesNothingAndFilesNothingTwice) {
    const bool killMain = GetParam();
    QList<QByteArray> sent;
    QSet<QByteArray> expected;
    for (int i = 0; i < 300; ++i) {
        sent << Mail(i, 20 * 1024);
        dovecot.addMail(QStringLiteral("taro"), sent.last());
        expected << Sha(sent.last());
    }
    ASSERT_TRUE(dovecot.start());
    Accounts();
    ASSERT_TRUE(Start());
    Receive();
    ASSERT_TRUE(EventWait::until([&] { return StoredCount() >= 30; }, kRunMs));
    const pid_t engine = EngineOfThisStation();
    ASSERT_GT(engine, 0);
    if (killMain)
        station.kill();
    else
        ::kill(engine, SIGKILL);
    EventWait::pumpFor(1000);
    CheckDeletedAreStored(sent, "taro");
    if (killMain) {
        // The engine of the killed program is told to quit by nobody: end it here.
        QOR_Module::ChannelDataSet(SlotMain, ChannelWord::Quit, SlotSock);
        ASSERT_TRUE(EventWait::until([] { return KivoMapActiveChk(SlotSock) == 0; }, 20000));
        CheckDeletedAreStored(sent, "taro");
        // The rebuild that answers the unclean-end question keeps every
        // stored mail once with its row.
        QProcess rebuild;
        rebuild.start(kivotest::TestProgram(QStringLiteral("move_child")), {QStringLiteral("rebuild")});
        ASSERT_TRUE(rebuild.waitForFinished(120000));
        ASSERT_EQ(rebuild.exitCode(), 0) << rebuild.readAll().toStdString();
        CheckReceiveBox(expected, false);
        CheckDeletedAreStored(sent, "taro");
        ASSERT_TRUE(Start());
    } else {
        // The main program notices and starts the engine again.
        ASSERT_TRUE(EventWait::until([&] {
            const pid_t again = EngineOfThisStation();
            return again != 0 && again != engine && KivoMapActiveChk(SlotSock) != 0;
        }, kRunMs));
    }
    ASSERT_LT(StoredCount(), sent.size()) << "the run ended before the kill";
    // The connection of the killed run may still be ending.
    ASSERT_TRUE(ReceiveUntil([&] { return dovecot.mailCountOf("taro") == 0; }));
    ASSERT_TRUE(EventWait::until([&] { return StoredCount() == sent.size(); }, 10000));
    CheckReceiveBox(expected, true);
}

INSTANTIATE_TEST_SUITE_P(EngineOrMain, ReceiveKillTest, ::testing::Values(false, true));

// A kill between filing a fetched mail and appending its row leaves the file
// without a row while the provider still holds the mail. The rebuild gives
// the file its row under the name it lies under, so the next run knows the
// mail and has the provider delete it instead of storing it a second time;
// that run gives the row the account and UIDL the rebuild could not know,
// so the member's client is served the mail.
TEST_F(ReceiveRoadTest, AMailFiledWithoutItsRowIsNotFetchedAgainAfterTheRebuild) {
    QList<QByteArray> sent;
    QSet<QByteArray> expected;
    for (int i = 0; i < 3; ++i) {
        sent << Mail(i, 500);
        dovecot.addMail(QStringLiteral("taro"), sent.last());
        expected << Sha(sent.last());
    }
    ASSERT_TRUE(dovecot.start());
    Accounts();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReceiveUntil([&] { return dovecot.mailCountOf("taro") == 0 && StoredCount() == sent.size(); }));
    ASSERT_TRUE(Stop());

    // The state a kill at that moment leaves: the second mail's row is gone
    // and the provider never deleted it.
    Table rows;
    ASSERT_EQ(Rows("受信/RecvMail.inf", TableKinds::kMail, rows), sent.size());
    const QString lost = rows.cell(2, MailRow::kMessageId);
    QFile file(folder.file("受信/" + lost));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    rows.removeRow(2);
    ASSERT_TRUE(LVBaseModule::SaveTableFile(rows, folder.file("受信/RecvMail.inf"), 0, 0));
    const int index = int(sent.indexOf(bytes));
    ASSERT_GE(index, 0);
    dovecot.addMail(QStringLiteral("taro"), sent[index]);

    QProcess rebuild;
    rebuild.start(kivotest::TestProgram(QStringLiteral("move_child")), {QStringLiteral("rebuild")});
    ASSERT_TRUE(rebuild.waitForFinished(120000));
    ASSERT_EQ(rebuild.exitCode(), 0) << rebuild.readAll().toStdString();
    Table rebuilt;
    ASSERT_EQ(Rows("受信/RecvMail.inf", TableKinds::kMail, rebuilt), sent.size());
    bool named = false;
    for (int r = 1; r <= rebuilt.rowCount(); ++r) named = named || rebuilt.cell(r, MailRow::kMessageId) == lost;
    EXPECT_TRUE(named) << "the row names the file as it lies";
    QFile kept(folder.file("受信/" + lost));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), bytes) << "the file keeps its bytes";

    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReceiveUntil([&] { return dovecot.mailCountOf("taro") == 0; }));
    EXPECT_TRUE(EventWait::until([&] { return StoredCount() == sent.size(); }, 10000)) << StoredCount();
    CheckReceiveBox(expected, true);
    Table owned;
    ASSERT_EQ(Rows("受信/RecvMail.inf", TableKinds::kMail, owned), sent.size());
    for (int r = 1; r <= owned.rowCount(); ++r) {
        EXPECT_EQ(owned.cell(r, MailRow::kMasterAcountId).toStdString(), "0001")
            << owned.cell(r, MailRow::kMessageId).toStdString();
        EXPECT_FALSE(owned.cell(r, MailRow::kUidl).isEmpty()) << owned.cell(r, MailRow::kMessageId).toStdString();
    }
}

// The receive's index cannot be written (a disk gone read-only): the mail
// stays on the provider and nothing lies in 受信 without its row, and the
// family is told why once, not at every run. Once the index can be written
// again the next run brings the mail.
TEST_F(ReceiveRoadTest, AnIndexThatCannotBeWrittenIsToldOnceAndLeavesTheMailOnTheProvider) {
    const QByteArray mail = Mail(1, 300);
    dovecot.addMail(QStringLiteral("taro"), mail);
    ASSERT_TRUE(dovecot.start());
    Accounts();
    folder.put("受信/RecvMail.inf", QByteArray());
    station.keepStandardError();
    ASSERT_TRUE(Start());
    const QString index = folder.file("受信/RecvMail.inf");
    const QString told = ReceiveTexts::kIndexNotWritten + index + QStringLiteral("（読み取り専用のディスクです）");
    // Without a display the station's box says its text on standard error.
    const QString box = QStringLiteral("確認: ") + told;
    {
        kivotest::ReadOnlyFile readOnly(index);
        if (!readOnly.skip().isEmpty()) GTEST_SKIP() << readOnly.skip().toStdString();
        // Every failed filing is logged; the box comes with the first only.
        ASSERT_TRUE(ReceiveUntil([&] { return station.standardError().count(told) >= 3; }))
            << station.standardError().toStdString();
        EXPECT_EQ(station.standardError().count(box), 1) << station.standardError().toStdString();
        EXPECT_EQ(dovecot.mailCountOf("taro"), 1);
        // The file is taken back once its row is found not written.
        EXPECT_TRUE(EventWait::until([&] { return StoredCount() == 0; }, kRunMs));
    }
    ASSERT_TRUE(ReceiveUntil([&] { return dovecot.mailCountOf("taro") == 0; }));
    ASSERT_TRUE(EventWait::until([&] { return StoredCount() == 1; }, kRunMs));
    CheckReceiveBox({Sha(mail)}, true);
}

}  // namespace
