// The real KivoVersion on an X display with a window manager: its window
// lists the station's programs with the versions the build wrote into them.
#include "foundation/settings/settings_store.h"
#include "platform/event_wait.h"
#include "tests/support/build_paths.h"
#include "tests/support/outside_tool.h"
#include "tests/support/peak_memory.h"
#include "tests/support/screen_test.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/x_screen.h"
#include "tests/support/xvfb_display.h"
#include "tests/version/version_test_files.h"
#include "tests/version/web_server.h"
#include "version/frm_file_ver_info.h"
#include "version/version_texts.h"

#include <X11/keysym.h>

#include <QFile>
#include <QProcess>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

class VersionOnADisplay : public kivotest::ScreenTest {};

// Runs the built program as a process of its own and knows it only from outside: by its window
// title, its pixels and its exit. Closing the window has to end the process normally with code 0.
TEST_F(VersionOnADisplay, TheWindowListsTheProgramsAndClosesWithTheProgram) {
    kivotest::XvfbDisplay& display = this->display();
    kivotest::XScreen& screen = this->screen();
    kivotest::TempProgramFolder data;

    QProcess tool;
    tool.setProcessEnvironment(display.environment());
    // Passes the tool's error output on to the test's own, where it helps to explain a failure.
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(kivotest::StationFolder() + "KivoVersion", {});
    // When the window does not come in time, the failure prints the titles that are on the screen.
    ASSERT_TRUE(EventWait::until([&] { return screen.find("KivoMail全バージョン情報") != 0; }, kivotest::kRoadWaitMs))
        << screen.titles().join("|").toStdString();
    const xcb_window_t window = screen.find("KivoMail全バージョン情報");
    const QImage shot = screen.pixels(screen.shownPlace(window));
    kivotest::KeepShot(shot, "kivoversion_window.png");
    // A window that was mapped but never painted would show hardly more than one flat colour.
    EXPECT_GT(kivotest::ShotColours(shot), 4);

    // Keys go to the window that has the focus, so the window is activated before Alt+F4.
    ASSERT_TRUE(screen.activate(window));
    ASSERT_TRUE(screen.key(XK_F4, {XK_Alt_L}));
    ASSERT_TRUE(tool.waitForFinished(kivotest::kRoadWaitMs));
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 0);
}

// A version list answer that never ends: the tool stops it at a list's size,
// or at 中止 while it trickles in, says it failed in a box that fits the
// screen, and keeps the list of its last good download.
TEST_F(VersionOnADisplay, AListDownloadStopsAtAListsSizeAndAtCancel) {
    // Each case starts a fresh tool against the same server and the same list on disk. The list is
    // written once, before the loop, so a case that damaged it would also fail the cases after it.
    KIVO_SKIP_WITHOUT_TOOL("python3");
    kivotest::XvfbDisplay& display = this->display();
    kivotest::XScreen& screen = this->screen();
    kivotest::TempProgramFolder data;
    versiontest::FolderServer server({}, QStringLiteral(KIVO_SOURCE_DIR "/tests/version/list_server.py"));
    ASSERT_TRUE(server.ready());
    const QByteArray previous = "KivoMail\t4.1.0\r\n";
    ASSERT_TRUE(versiontest::put(FrmFileVerInfo::ListFilePath(), previous));
    struct Case {
        const char* name;
        const char* path;
        bool cancel;
    };
    const Case cases[] = {
        {"a chunked answer that never ends", "endless", false},
        {"a list packed with gzip that unpacks to 2 GiB", "bomb", false},
        {"中止 during a slow answer that never ends", "trickle", true},
    };
    // Well under the 2 GiB of the unpacked list, so a tool that held the whole of it in memory
    // would go over the bound.
    constexpr qint64 kMemoryBoundMiB = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tool is a separate process, so the address reaches it through the saved settings and
        // must be there before the click.
        SettingsStore::SaveSetting(VersionTexts::kSettingsApp, VersionTexts::kSettingsSection, VersionTexts::kListUrlKey,
                                   server.url(QString::fromLatin1(c.path)));
        QProcess tool;
        tool.setProcessEnvironment(display.environment());
        tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tool.start(kivotest::StationFolder() + "KivoVersion", {});
        xcb_window_t window = 0;
        // The condition also assigns, so window keeps the id that ended the wait.
        ASSERT_TRUE(EventWait::until([&] { return (window = screen.find(VersionTexts::kCaption)) != 0; },
                                     kivotest::kRoadWaitMs));
        const QRect place = screen.shownPlace(window);
        ASSERT_FALSE(place.isEmpty()) << "the window is not drawn";
        ASSERT_TRUE(screen.activate(window));
        // 最新情報 (then 中止) at the lower left.
        const QPoint button(place.left() + 50, place.bottom() - 24);
        // The point is counted from the window's lower left corner, 50 to the right and 24 up. If
        // the button moves, the click misses it and the wait for the message runs out.
        screen.click(button);
        if (c.cancel) {
            // Once the server has sent something the download is surely under way, so the second
            // click on the same spot means 中止 and does not come too early.
            ASSERT_TRUE(server.waitForLine(QStringLiteral("sent /trickle")));
            screen.click(button);
        }
        qint64 peak = 0;
        xcb_window_t box = 0;
        EXPECT_TRUE(EventWait::until(
            [&] {
                // Memory is read at each poll while waiting for the message, so peak is the
                // highest value seen, and a short rise between two polls can be missed.
                peak = std::max(peak, kivotest::ProcessResidentMiB(tool.processId()));
                return (box = screen.find(VersionTexts::kInfoTitle)) != 0;
            },
            kivotest::kRoadWaitMs))
            << "no message: " << screen.titles().join(" | ").toStdString();
        EXPECT_TRUE(server.waitForLine(QStringLiteral("closed /") + c.path)) << "the transfer goes on";
        EXPECT_LT(peak, kMemoryBoundMiB);
        // The wait above is an EXPECT, so a case without a message goes on to this point; it skips
        // the box but still checks the list and closes the tool.
        if (box != 0) {
            const QRect boxPlace = screen.shownPlace(box);
            kivotest::KeepShot(screen.pixels(boxPlace), QStringLiteral("kivoversion_%1.png").arg(c.path));
            EXPECT_TRUE(screen.whole().contains(boxPlace));
            ASSERT_TRUE(screen.activate(box));
            ASSERT_TRUE(screen.key(XK_Return));
            // The next keys are for the main window, so the box has to be gone first.
            ASSERT_TRUE(
                EventWait::until([&] { return screen.find(VersionTexts::kInfoTitle) == 0; }, kivotest::kRoadWaitMs));
        }
        QFile list(FrmFileVerInfo::ListFilePath());
        ASSERT_TRUE(list.open(QIODevice::ReadOnly));
        EXPECT_EQ(list.readAll(), previous) << "the previous list stays";

        ASSERT_TRUE(screen.activate(window));
        ASSERT_TRUE(screen.key(XK_F4, {XK_Alt_L}));
        if (!tool.waitForFinished(kivotest::kRoadWaitMs)) tool.kill();
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(tool.exitCode(), 0);
    }
}

}  // namespace
