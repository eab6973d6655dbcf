// The real KivoMail with the real KivoSock in a station folder of the test's
// own: the local servers answer, the end is clean, a start after a killed
// run serves again, a second start hands its argument over, and a dead
// engine is started again.
#include "foundation/channel/qor_module.h"
#include "tests/proxy/kivomail_station.h"
#include "tests/support/station_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/types.h>

namespace {

namespace S = ProxySettings;
using kivotest::Greeting;

// The engine started for this test's station.
pid_t EngineOfThisStation() { return pid_t(kivotest::StationProgramProcess(QStringLiteral("KivoSock"))); }

// Whether that process still runs (a process that has ended has no program).
bool EngineRuns(pid_t pid) {
    return !QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget().isEmpty();
}

class KivoMailProcessTest : public kivotest::KivoMailStation {};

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

// A main program killed with -9 leaves its engine serving. The next start
// tells that engine to quit and starts its own only once it has gone: both
// local servers greet again, every time.
TEST_F(KivoMailProcessTest, AfterAKill9TheNextStartServesAgainTenTimesOver) {
    pid_t engine = 0;
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(round);
        kivotest::StationProcess main;
        ASSERT_TRUE(main.start("KivoMail"));
        if (engine != 0) {
            ASSERT_TRUE(EventWait::until([engine] { return !EngineRuns(engine); }, 15000))
                << "the engine of the killed run was not told to quit";
        }
        ASSERT_TRUE(ServersAnswer()) << "the local servers did not come back";
        ASSERT_TRUE(EngineHeld(true));
        engine = EngineOfThisStation();
        ASSERT_GT(engine, 0);
        main.kill();
        EXPECT_EQ(Setting(S::kProgramState), "1");
        ASSERT_TRUE(EngineRuns(engine)) << "the engine ends with its main program";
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
    // "&" separates nothing and the quotes stay in the value.
    EXPECT_EQ(kivotest::runStationProgram("KivoMail", {"MAILTO:a@b.jp?subject=Tea & cake&cc=x@y.jp?FROM=\"Me\" <me@c.jp>"}), 0);
    EXPECT_EQ(kivotest::runStationProgram("KivoMail", {"/EML:" + eml}), 0);
    EXPECT_EQ(kivotest::runStationProgram("KivoMail", {"/eml:" + eml}), 0);
    ASSERT_TRUE(EventWait::until([&] { return toComposer.size() >= 2 && !toViewer.isEmpty(); }, 10000));
    EXPECT_EQ(toComposer[0], "Send\t\t0\t\t0\tTea & cake&cc=x@y.jp\ta@b.jp\t\"Me\" <me@c.jp>\t\t0");
    EXPECT_EQ(toComposer[1], "Send\t\t0\t\t0\t\t/EML:" + eml + "\t\t\t0");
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
