// The real KivoMail with the real KivoSock in a station folder of the test's
// own: the local servers answer, the end is clean, a start after a killed
// run serves again, the engine of a killed run ends its sessions by itself,
// a second start hands its argument over (also to a program it starts that
// takes its slot late), and a dead engine is started again.
#include "foundation/channel/qor_module.h"
#include "foundation/tables/box_check_record.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "platform/kivo_map_folder.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/proxy/kivomail_station.h"
#include "tests/support/build_paths.h"
#include "tests/support/receive_kill/receive_box.h"
#include "tests/support/station_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

namespace S = ProxySettings;
using kivotest::Greeting;

const QString kProvider = QStringLiteral(KIVO_SOURCE_DIR "/tests/proxy/receive/fixtures/pop3_provider.py");

// The engine started for this test's station.
pid_t EngineOfThisStation() { return pid_t(kivotest::StationProgramProcess(QStringLiteral("KivoSock"))); }

// Whether that process still runs (a process that has ended has no program).
bool EngineRuns(pid_t pid) {
    return !QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget().isEmpty();
}

class KivoMailProcessTest : public kivotest::KivoMailStation {
protected:
    // Starts KivoMail until both local servers answer; the engine it started.
    void StartServing(kivotest::StationProcess& main, pid_t& engine) {
        ASSERT_TRUE(main.start("KivoMail"));
        ASSERT_TRUE(ServersAnswer());
        ASSERT_TRUE(EngineHeld(true));
        engine = EngineOfThisStation();
        ASSERT_GT(engine, 0);
    }
};

TEST_F(KivoMailProcessTest, ServesTheLocalServersAndEndsCleanlyOnSigterm) {
    kivotest::StationProcess main;
    ASSERT_TRUE(main.start("KivoMail"));
    ASSERT_TRUE(ServersAnswer());
    EXPECT_EQ(Setting(S::kProgramState), "1");
    ASSERT_TRUE(EngineHeld(true));
    ::kill(pid_t(main.processId()), SIGTERM);
    ASSERT_TRUE(main.waitForExit(30000));
    EXPECT_EQ(main.exitCode(), 0);
    EXPECT_EQ(Setting(S::kProgramState), "0");
    // The boxes it found whole, for the next start's damage check.
    EXPECT_TRUE(QFileInfo(BoxCheckRecord::FileName()).size() > 0);
    EXPECT_EQ(Setting(S::kUnreadRule), "10");
    EXPECT_TRUE(EngineHeld(false)) << "the engine got no Quit";
    EXPECT_TRUE(Greeting(smtpPort).isEmpty());
}

// A start right after a kill -9 may still find the killed run's engine
// (it ends by itself, or the start tells it to quit): the new start takes
// over only once it has gone, and both local servers greet again, every time.
TEST_F(KivoMailProcessTest, AfterAKill9TheNextStartServesAgainTenTimesOver) {
    pid_t engine = 0;
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(round);
        kivotest::StationProcess main;
        ASSERT_TRUE(main.start("KivoMail"));
        if (engine != 0) {
            ASSERT_TRUE(EventWait::until([engine] { return !EngineRuns(engine); }, 15000))
                << "the engine of the killed run did not end";
        }
        ASSERT_TRUE(ServersAnswer()) << "the local servers did not come back";
        ASSERT_TRUE(EngineHeld(true));
        engine = EngineOfThisStation();
        ASSERT_GT(engine, 0);
        main.kill();
        EXPECT_EQ(Setting(S::kProgramState), "1");
    }
    kivotest::StationProcess last;
    ASSERT_TRUE(last.start("KivoMail"));
    ASSERT_TRUE(EventWait::until([engine] { return !EngineRuns(engine); }, 15000));
    ASSERT_TRUE(ServersAnswer());
    ::kill(pid_t(last.processId()), SIGINT);
    ASSERT_TRUE(last.waitForExit(30000));
    EXPECT_EQ(Setting(S::kProgramState), "0");
    EXPECT_TRUE(EngineHeld(false));
}

// KivoMail killed with -9 in the middle of a receive whose provider stalls,
// with a member's client connected: the engine sees the main program's slot
// free, closes the provider's connection (without QUIT: the provider keeps
// every mail) and the member's, frees both local ports and ends, long
// before the network time-out would have ended the stalled session.
TEST_F(KivoMailProcessTest, AfterAKill9TheEngineEndsItsSessionsAndFreesThePorts) {
    const QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
    if (python.isEmpty()) GTEST_SKIP() << "python3 is not installed";
    const QByteArray mail = kivotest::ReceiveMail(1, 5000);
    folder.put("maildrop.json",
               QJsonDocument(QJsonObject{{"mails", QJsonArray{QJsonObject{{"id", "m"}, {"uidl", "u1"},
                                                                          {"data", QString::fromLatin1(mail)},
                                                                          {"stall", true}}}}})
                   .toJson());
    const int providerPort = kivotest::FreeLoopbackPort();
    QProcess provider;
    provider.setProcessChannelMode(QProcess::ForwardedChannels);
    provider.start(python, {kProvider, QString::number(providerPort), folder.file("maildrop.json"),
                            folder.file("pop3.log")});
    ASSERT_TRUE(provider.waitForStarted());
    const auto endProvider = qScopeGuard([&] {
        provider.kill();
        provider.waitForFinished();
    });
    folder.put("acount.ini", kivotest::ReceiveAccounts(providerPort, 2, 2));
    const auto providerLog = [&] { return QString::fromLatin1(folder.get("pop3.log")); };

    kivotest::StationProcess main;
    pid_t engine = 0;
    ASSERT_NO_FATAL_FAILURE(StartServing(main, engine));
    const auto endEngine = qScopeGuard([engine] {
        if (EngineRuns(engine)) ::kill(engine, SIGKILL);
    });
    QTcpSocket member;
    member.connectToHost(QStringLiteral("127.0.0.1"), quint16(pop3Port));
    ASSERT_TRUE(member.waitForConnected(3000));
    ASSERT_TRUE(member.waitForReadyRead(3000));
    ASSERT_TRUE(member.readLine().startsWith("+OK"));
    QOR_Module::ChannelDataSet(SlotMailS, QStringLiteral("Command\tRECV"), SlotMain);
    ASSERT_TRUE(EventWait::until([&] { return providerLog().contains(" RETR "); }, 30000)) << providerLog().toStdString();

    main.kill();
    // The network time-out (30 s) is far off.
    EXPECT_TRUE(EventWait::until([engine] { return !EngineRuns(engine); }, 10000)) << "the engine outlived its main program";
    EXPECT_TRUE(EngineHeld(false, 1000));
    EXPECT_TRUE(EventWait::until([&] { return providerLog().contains(" (closed)"); }, 1000)) << providerLog().toStdString();
    EXPECT_FALSE(providerLog().contains("QUIT"));
    EXPECT_TRUE(member.state() == QAbstractSocket::UnconnectedState || member.waitForDisconnected(1000));
    EXPECT_TRUE(Greeting(pop3Port).isEmpty());
    EXPECT_TRUE(Greeting(smtpPort).isEmpty());
    EXPECT_TRUE(folder.get("maildrop.json").contains("\"u1\""));
}

TEST_F(KivoMailProcessTest, ASecondStartHandsItsArgumentToTheComposerOrTheViewer) {
    KivoMapWindow composer, viewer;
    QStringList toComposer, toViewer;
    QObject::connect(&composer, &KivoMapWindow::keyDown, [&](int k) {
        int sender = 0;
        const QString line = QOR_Module::ChannelDataGet(k, sender, 1);
        if (line != "Quit") toComposer << line;  // the start-up's quit to left-over companions
    });
    QObject::connect(&viewer, &KivoMapWindow::keyDown, [&](int k) {
        int sender = 0;
        const QString line = QOR_Module::ChannelDataGet(k, sender, 1);
        if (line != "Quit") toViewer << line;
    });
    ASSERT_TRUE(QOR_Module::ChannelCreate());
    ASSERT_TRUE(QOR_Module::ChannelUseSet(SlotMailS, &composer));
    ASSERT_TRUE(QOR_Module::ChannelUseSet(SlotMailH, &viewer));

    kivotest::StationProcess main;
    ASSERT_TRUE(main.start("KivoMail"));
    ASSERT_TRUE(ServersAnswer());
    folder.put("x.eml", "Subject: x\r\n\r\nx\r\n");
    const QString eml = folder.file("x.eml");
    // A value ends at the next "&" or "?", and the quotes stay in the value.
    EXPECT_EQ(kivotest::runStationProgram("KivoMail", {"MAILTO:a@b.jp?subject=Tea & cake&cc=x@y.jp?FROM=\"Me\" <me@c.jp>"}), 0);
    EXPECT_EQ(kivotest::runStationProgram("KivoMail", {"/EML:" + eml}), 0);
    EXPECT_EQ(kivotest::runStationProgram("KivoMail", {"/eml:" + eml}), 0);
    ASSERT_TRUE(EventWait::until([&] { return toComposer.size() >= 2 && !toViewer.isEmpty(); }, 10000));
    EXPECT_EQ(toComposer[0], "Send\t\t0\t\t0\tTea\ta@b.jp\t\"Me\" <me@c.jp>\t\t0");
    EXPECT_EQ(toComposer[1], "Send\t\t0\t\t0\t\t/EML:" + eml + "\t\t\t0");
    EXPECT_EQ(toViewer[0].section('\t', 0, 1), "Mail\t" + eml);
    ::kill(pid_t(main.processId()), SIGTERM);
    ASSERT_TRUE(main.waitForExit(30000));
    QOR_Module::ChannelClose(SlotMailS);
    QOR_Module::ChannelClose(SlotMailH);
}

// A second start on a busy machine: the composer or the viewer it starts
// takes its slot seconds later, and its answer goes to the running KivoMail,
// never to the second start. The link and the mail file reach the program
// all the same.
TEST_F(KivoMailProcessTest, ASecondStartHandsItsArgumentToAProgramThatTakesItsSlotLate) {
    folder.put("late.eml", "Subject: late\r\n\r\nlate\r\n");
    const QString eml = folder.file("late.eml");
    // The test is the running KivoMail: it holds the instance lock and slot 0.
    kivotest::MainSide running;
    ASSERT_TRUE(running.holdsSlot());
    QLockFile instance(KivoMapFolder::ensure() + QStringLiteral("/KivoMail.lock"));
    ASSERT_TRUE(instance.tryLock(0));
    // The station's programs in a folder of the test's own, where the
    // composer and the viewer are stand-ins that take their slot late.
    QTemporaryDir staged;
    const QString kivoMail = staged.filePath(QStringLiteral("KivoMail"));
    if (::link(QFile::encodeName(kivotest::StationFolder() + "KivoMail").constData(),
               QFile::encodeName(kivoMail).constData()) != 0) {
        ASSERT_TRUE(QFile::copy(kivotest::StationFolder() + "KivoMail", kivoMail));
    }
    ASSERT_TRUE(QFile::link(kivotest::StationFolder() + "share", staged.filePath(QStringLiteral("share"))));
    for (const char* program : {"QOR_MailS", "QOR_MailH"})
        ASSERT_TRUE(QFile::copy(kivotest::StandInFolder() + "companion_stand_in", staged.filePath(program)));
    kivotest::StandInSetting late("KIVO_STANDIN_START_DELAY_MS", QStringLiteral("4000"));

    struct Case {
        const char* name;
        QString argument;
        int slot;
        QString line;  // what the program takes
    };
    const Case cases[] = {
        {"a mailto link", QStringLiteral("mailto:hanako@example.com?subject=tea"), SlotMailS,
         QStringLiteral("Send\t\t0\t\t0\ttea\thanako@example.com\t\t\t0")},
        {"a mail file", "/eml:" + eml, SlotMailH, "Mail\t" + eml},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kivotest::runStationProgram(kivoMail, {c.argument}, 120000), 0);
        ASSERT_TRUE(running.waitGot(c.slot, 1, 60000))
            << "the program took nothing; it said: " << running.lines[size_t(c.slot)].join(" | ").toStdString();
        EXPECT_TRUE(running.got(c.slot).first().startsWith(c.line)) << running.got(c.slot).first().toStdString();
    }
}

// A composer killed while writing leaves its hidden temporary file; a cut
// index write leaves one too. The next start keeps each that reads as a
// mail as a draft in メモ帳 (with or without its sender) and says so once;
// the others go. Hidden files of another making stay.
TEST_F(KivoMailProcessTest, WritesCutShortAreKeptAsDraftsOrRemovedAtTheStart) {
    const QByteArray reply =
        "Message-Id: <20261216093000123@example.jp>\r\nDate: Wed, 16 Dec 2026 09:30:00 +0900\r\n"
        "From: taro@example.jp\r\nSubject: half a reply\r\nTo: hanako@example.com\r\nMime-Version: 1.0\r\n"
        "Content-Type: text/plain; charset=iso-2022-jp\r\nContent-Transfer-Encoding: 7bit\r\n\r\nSee you at\r\n";
    const QByteArray noSender = "Message-Id: <20261216093100456@example.jp>\r\nSubject: a note\r\n\r\nmilk\r\n";
    folder.put(QStringLiteral("送信/.5f1e0c2b9a8d7e6f5a4b3c2d1e0f9a8b.Ab12Cd"), reply);
    folder.put(QStringLiteral("メモ帳/.0a1b2c3d4e5f60718293a4b5c6d7e8f9.zZ9yX8"), noSender);
    folder.put(QStringLiteral("受信/.RecvMail.inf.Q1w2E3"), "\"cut\",\"ro");
    folder.put(QStringLiteral("送信/.77777777777777777777777777777777.cut123"), "\x1b$B$3$s$K$A$O\x1b(B\r\n");
    folder.put(QStringLiteral("送信/.keep"), "not ours");
    kivotest::StationProcess main;
    main.keepStandardError();
    ASSERT_TRUE(main.start("KivoMail"));
    ASSERT_TRUE(ServersAnswer());

    const auto hidden = [&](const QString& box) {
        return QDir(folder.file(box)).entryList(QDir::Files | QDir::Hidden, QDir::Name).filter(QRegularExpression("^\\."));
    };
    EXPECT_EQ(hidden(QStringLiteral("送信")), QStringList{".keep"});
    EXPECT_EQ(hidden(QStringLiteral("メモ帳")), QStringList{});
    EXPECT_EQ(hidden(QStringLiteral("受信")), QStringList{});
    Table memos;
    AllDEF::SetTableColumns(TableKinds::kMail, memos);
    LVBaseModule::LoadTableFile(memos, TableFileName(MailBoxes::kMemo), 100, 0);
    QStringList titles;
    for (int row = 1; row <= memos.rowCount(); ++row) {
        titles << memos.cell(row, MailRow::kTitle);
        EXPECT_TRUE(QFile::exists(MailBoxPath(MailBoxes::kMemo) + memos.cell(row, MailRow::kMessageId)));
    }
    titles.sort();
    EXPECT_EQ(titles, QStringList({"a note", "half a reply"}));
    ::kill(pid_t(main.processId()), SIGTERM);
    ASSERT_TRUE(main.waitForExit(30000));
    const QString said = main.standardError();
    EXPECT_EQ(said.count(QStringLiteral("書き込みの途中で終わったメールが2通ありました。")), 1) << said.toStdString();
}

TEST_F(KivoMailProcessTest, AKilledEngineIsStartedAgain) {
    kivotest::StationProcess main;
    pid_t engine = 0;
    ASSERT_NO_FATAL_FAILURE(StartServing(main, engine));
    ::kill(engine, SIGKILL);
    ASSERT_TRUE(EngineHeld(false));
    ASSERT_TRUE(EngineHeld(true, 20000)) << "the engine was not started again";
    EXPECT_TRUE(ServersAnswer());
    ::kill(pid_t(main.processId()), SIGTERM);
    ASSERT_TRUE(main.waitForExit(30000));
    EXPECT_TRUE(EngineHeld(false));
}

}  // namespace
