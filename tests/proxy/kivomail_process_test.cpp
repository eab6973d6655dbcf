// The real KivoMail with the real KivoSock in a station folder of the test's
// own: the local servers answer, the end is clean, a second start hands its
// argument over, and a dead engine is started again.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/settings/settings_store.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "proxy/core/proxy_settings_names.h"
#include "tests/support/loopback_port.h"
#include "tests/support/station_process.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <csignal>
#include <sys/types.h>

namespace {

namespace S = ProxySettings;

// The engine started for this test's station.
pid_t EngineOfThisStation() { return pid_t(kivotest::StationProgramProcess(QStringLiteral("KivoSock"))); }

QString Setting(const QString& key) { return SettingsStore::GetSetting(S::kApp, S::kSection, key, "<none>"); }

// The first line a server greets with, "" when it does not answer.
QString Greeting(int port) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    if (!socket.waitForConnected(1000)) return QString();
    if (!socket.canReadLine() && !socket.waitForReadyRead(3000)) return QString();
    return QString::fromLatin1(socket.readLine()).trimmed();
}

class KivoMailProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One master account, the standard one.
        const QStringList cells = {"taro", "smtp.example.jp", "pop.example.jp", "example.jp", "pw", "25",
                                   "110", "", "0000", "0001", "", "", "0", "0", "", "15", "", ""};
        QStringList quoted;
        for (const QString& c : cells) quoted << '"' + c + '"';
        folder.put("acount.ini", Cp932::encode(quoted.join(',') + "\r\n"));
        smtpPort = kivotest::FreeLoopbackPort();
        pop3Port = kivotest::FreeLoopbackPort();
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kSmtpPort, QString::number(smtpPort));
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kPop3Port, QString::number(pop3Port));
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kProgramState, "0");
        // No desktop tools: the default-mail-program step reads nothing.
        path.set(emptyBin.path());
    }

    bool ServersAnswer(int timeoutMs = 30000) {
        return EventWait::until([&] {
            return Greeting(smtpPort).startsWith("220") && Greeting(pop3Port).startsWith("+OK");
        }, timeoutMs);
    }
    bool EngineHeld(bool held, int timeoutMs = 15000) {
        return EventWait::until([&] { return (KivoMapActiveChk(SlotSock) != 0) == held; }, timeoutMs);
    }

    kivotest::TempProgramFolder folder;
    QTemporaryDir emptyBin;
    kivotest::ScopedEnvironment path{"PATH"};
    int smtpPort = 0;
    int pop3Port = 0;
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
    EXPECT_EQ(Setting(S::kUnreadRule), "10");
    EXPECT_TRUE(EngineHeld(false)) << "the engine got no Quit";
    EXPECT_TRUE(Greeting(smtpPort).isEmpty());
}

TEST_F(KivoMailProcessTest, AKilledRunLeavesItsMarkAndTheNextStartRuns) {
    {
        kivotest::StationProcess main;
        ASSERT_TRUE(main.start("KivoMail"));
        ASSERT_TRUE(ServersAnswer());
        main.kill();
    }
    EXPECT_EQ(Setting(S::kProgramState), "1");
    // The engine of the killed run is told to quit by nobody: end it here.
    QOR_Module::ChannelDataSet(SlotMain, "Quit", SlotSock);
    ASSERT_TRUE(EngineHeld(false));
    kivotest::StationProcess again;
    ASSERT_TRUE(again.start("KivoMail"));
    ASSERT_TRUE(ServersAnswer());
    ::kill(pid_t(again.processId()), SIGINT);
    ASSERT_TRUE(again.waitForExit(30000));
    EXPECT_EQ(Setting(S::kProgramState), "0");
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
    EXPECT_EQ(kivotest::runStationProgram("KivoMail", {"MAILTO:a@b?subject=hi"}), 0);
    EXPECT_EQ(kivotest::runStationProgram("KivoMail", {"/EML:" + eml}), 0);
    EXPECT_EQ(kivotest::runStationProgram("KivoMail", {"/eml:" + eml}), 0);
    ASSERT_TRUE(EventWait::until([&] { return toComposer.size() >= 2 && !toViewer.isEmpty(); }, 10000));
    EXPECT_EQ(toComposer[0].section('\t', 0, 0), "Send");
    EXPECT_EQ(toComposer[0].section('\t', 6, 6), "a@b");
    EXPECT_EQ(toComposer[0].section('\t', 5, 5), "hi");
    EXPECT_EQ(toComposer[1].section('\t', 6, 6), "/EML:" + eml);
    EXPECT_EQ(toViewer[0].section('\t', 0, 1), "Mail\t" + eml);
    ::kill(pid_t(main.processId()), SIGTERM);
    ASSERT_TRUE(main.waitForExit(30000));
    QOR_Module::ChannelClose(SlotMailS);
    QOR_Module::ChannelClose(SlotMailH);
}

TEST_F(KivoMailProcessTest, AKilledEngineIsStartedAgain) {
    kivotest::StationProcess main;
    ASSERT_TRUE(main.start("KivoMail"));
    ASSERT_TRUE(ServersAnswer());
    ASSERT_TRUE(EngineHeld(true));
    const pid_t engine = EngineOfThisStation();
    ASSERT_GT(engine, 0);
    ::kill(engine, SIGKILL);
    ASSERT_TRUE(EngineHeld(false));
    ASSERT_TRUE(EngineHeld(true, 20000)) << "the engine was not started again";
    EXPECT_TRUE(ServersAnswer());
    ::kill(pid_t(main.processId()), SIGTERM);
    ASSERT_TRUE(main.waitForExit(30000));
    EXPECT_TRUE(EngineHeld(false));
}

}  // namespace
