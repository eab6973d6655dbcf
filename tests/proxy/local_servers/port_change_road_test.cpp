// A local server's port changed through the ports dialog, with the real
// KivoMail and KivoSock on a display: a program holds the POP3 port on ::1
// when the station starts, the port-in-use message opens the dialog, and
// the family types another port and confirms. The new port is the station's
// on both loopback addresses through every restart of the engine (killed
// twice here), the old one stays let go, and the settings file has the new
// one once KivoMail ends.
#include "tests/proxy/local_servers/local_road_fixture.h"
#include "tests/support/programs_on_display.h"
#include "tests/support/x_screen.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <X11/keysym.h>

#include <csignal>
#include <cstdio>

namespace {

using namespace kivotest::LocalRoad;

class PortChangeRoad : public kivotest::LocalRoadStation {
protected:
    PortChangeRoad() {
        keepMainErrors = true;
        waitForServers = false;
    }
    void SetUp() override {
        if (!kivotest::XvfbDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
        if (!kivotest::XvfbDisplay::WindowManagerInstalled()) GTEST_SKIP() << "openbox is not installed";
        if (!kivotest::HasIpv6Loopback()) GTEST_SKIP() << "this computer has no IPv6 loopback address";
        ASSERT_TRUE(display.up()) << "no display with its window manager";
        pop3Port = oldPort = kivotest::FreeLoopbackPort();
        newPort = kivotest::FreeLoopbackPort();
        ASSERT_TRUE(hold(holder, oldPort, "::1", "listening"));
        LocalRoadStation::SetUp();
    }
    void TearDown() override {
        if (HasFailure()) std::fprintf(stderr, "%s\n", main.standardError().toUtf8().constData());
        LocalRoadStation::TearDown();
        holder.closeWriteChannel();
        if (!holder.waitForFinished(5000)) holder.kill();
        if (const qint64 engine = kivotest::StationProgramProcess(QStringLiteral("KivoSock")))
            ::kill(pid_t(engine), SIGKILL);
    }

    QString greeting(const QString& host, int port) {
        return client({"--host", host, "--wait", "120", "greeting", QString::number(port)}, kivotest::kRoadWaitMs);
    }
    // The station serves the new port on both addresses and not the old one
    // on 127.0.0.1 (::1 is the holder's).
    ::testing::AssertionResult servesTheNewPortAlone() {
        for (const QString host : {"127.0.0.1", "::1"}) {
            const QString heard = greeting(host, newPort);
            if (!heard.startsWith("+OK"))
                return ::testing::AssertionFailure()
                       << host.toStdString() << " of the new port: " << heard.toStdString();
        }
        // The listener closed for the change may take a moment to let go.
        QString old;
        if (!EventWait::until([&] { return (old = client({"greeting", QString::number(oldPort)})) == "<refused>"; },
                              kivotest::kRoadWaitMs))
            return ::testing::AssertionFailure() << "127.0.0.1 of the old port: " << old.toStdString();
        return ::testing::AssertionSuccess();
    }
    // The box titled "確認" showing now, answered with Return.
    ::testing::AssertionResult answerBox(kivotest::XScreen& screen) {
        xcb_window_t box = 0;
        if (!EventWait::until([&] { return (box = screen.find(QStringLiteral("確認"))) != 0; },
                              kivotest::kRoadWaitMs))
            return ::testing::AssertionFailure()
                   << "no box; the screen has: " << screen.titles().join(" | ").toStdString();
        if (!screen.activate(box)) return ::testing::AssertionFailure() << "the box took no focus";
        screen.key(XK_Return);
        if (!EventWait::until([&] { return screen.find(QStringLiteral("確認")) != box; }, kivotest::kRoadWaitMs))
            return ::testing::AssertionFailure() << "the box stayed";
        return ::testing::AssertionSuccess();
    }

    kivotest::ProgramsOnDisplay display;
    QProcess holder;
    int oldPort = 0;
    int newPort = 0;
};

TEST_F(PortChangeRoad, APortChangedInTheDialogHoldsThroughEngineRestarts) {
    kivotest::XScreen screen(display.name());
    ASSERT_TRUE(screen.connected());
    // The port-in-use message, then the dialog with the POP3 port to change.
    ASSERT_TRUE(answerBox(screen));
    xcb_window_t dialog = 0;
    ASSERT_TRUE(EventWait::until([&] { return (dialog = screen.find(QStringLiteral("Server設定"))) != 0; },
                                 kivotest::kRoadWaitMs))
        << "no ports dialog; the screen has: " << screen.titles().join(" | ").toStdString();
    ASSERT_TRUE(screen.activate(dialog));
    ASSERT_TRUE(screen.waitForCaret(dialog)) << "the POP3 field took no focus";
    ASSERT_TRUE(screen.key(XK_a, {XK_Control_L}));
    ASSERT_TRUE(screen.type(QString::number(newPort)));
    ASSERT_TRUE(screen.key(XK_Return));
    // "メーラーのＰＯＰ３ポート設定をこの設定値に変更してください。"
    ASSERT_TRUE(answerBox(screen));
    ASSERT_TRUE(
        EventWait::until([&] { return screen.find(QStringLiteral("Server設定")) == 0; }, kivotest::kRoadWaitMs));
    EXPECT_TRUE(servesTheNewPortAlone());

    for (int kill = 0; kill < 2; ++kill) {
        const qint64 engine = kivotest::StationProgramProcess(QStringLiteral("KivoSock"));
        ASSERT_NE(engine, 0) << "kill " << kill;
        ::kill(pid_t(engine), SIGKILL);
        ASSERT_TRUE(EventWait::until(
            [&] {
                const qint64 again = kivotest::StationProgramProcess(QStringLiteral("KivoSock"));
                return again != 0 && again != engine;
            },
            kivotest::kRoadWaitMs))
            << "kill " << kill;
        EXPECT_TRUE(servesTheNewPortAlone()) << "kill " << kill;
    }
    QTemporaryDir out;
    client({"--host", "::1", "fetch", QString::number(newPort), "taro", "Taro-Pass", out.path()});
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files, QDir::Name).filter(QRegularExpression("^[^.]+$")),
              Sorted({forJiro, forTaro, forAll}));

    // The settings file takes the new port at the end, as every setting.
    EXPECT_EQ(SettingsStore::GetSetting(S::kApp, S::kSection, S::kPop3Port, QString()), QString::number(oldPort));
    ::kill(pid_t(main.processId()), SIGTERM);
    ASSERT_TRUE(main.waitForExit(kivotest::kRoadWaitMs));
    EXPECT_EQ(SettingsStore::GetSetting(S::kApp, S::kSection, S::kPop3Port, QString()), QString::number(newPort));
}

}  // namespace
