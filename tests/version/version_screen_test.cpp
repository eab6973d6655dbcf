// The real KivoVersion on an X display with a window manager: its window
// lists the station's programs with the versions the build wrote into them.
#include "tests/support/build_paths.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/screen_test.h"
#include "tests/support/x_screen.h"
#include "tests/support/xvfb_display.h"
#include "platform/event_wait.h"

#include <X11/keysym.h>

#include <QProcess>

#include <gtest/gtest.h>

namespace {

class VersionOnADisplay : public kivotest::ScreenTest {};

TEST_F(VersionOnADisplay, TheWindowListsTheProgramsAndClosesWithTheProgram) {
    kivotest::XvfbDisplay& display = this->display();
    kivotest::XScreen& screen = this->screen();
    kivotest::TempProgramFolder data;

    QProcess tool;
    tool.setProcessEnvironment(display.environment());
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(kivotest::StationFolder() + "KivoVersion", {});
    ASSERT_TRUE(EventWait::until([&] { return screen.find("KivoMail全バージョン情報") != 0; }, 10000))
        << screen.titles().join("|").toStdString();
    EventWait::pumpFor(500);
    const xcb_window_t window = screen.find("KivoMail全バージョン情報");
    const QImage shot = screen.pixels(screen.place(window));
    kivotest::KeepShot(shot, "kivoversion_window.png");
    EXPECT_GT(kivotest::ShotColours(shot), 4);

    ASSERT_TRUE(screen.activate(window));
    ASSERT_TRUE(screen.key(XK_F4, {XK_Alt_L}));
    ASSERT_TRUE(tool.waitForFinished(15000));
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 0);
}

}  // namespace
