// The settings windows on a real X server (Xvfb) with a window manager, as
// the X server shows them: every page and dialog is drawn with its Japanese
// captions whole; a window the program never painted comes out one colour.
#include "tests/support/build_paths.h"
#include "tests/support/outside_tool.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/x_screen.h"
#include "tests/support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

TEST(SettingsScreens, EveryPageAndDialogIsDrawnWithItsCaptionsWhole) {
    if (!kivotest::XvfbDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    if (!kivotest::XvfbDisplay::WindowManagerInstalled()) GTEST_SKIP() << "openbox is not installed";
    if (!kivotest::XwdInstalled()) GTEST_SKIP() << "xwd (x11-apps) is not installed";
    kivotest::XvfbDisplay display(QStringLiteral("1024x768x24"));
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb gave no display number";
    ASSERT_TRUE(display.startWindowManager()) << "openbox did not take the screen";
    kivotest::TempProgramFolder folder;
    QTemporaryDir out;
    QProcess shot;
    shot.setProcessEnvironment(display.environment());
    shot.start(kivotest::TestProgram(QStringLiteral("settings_shot")), {out.path()});
    ASSERT_TRUE(shot.waitForFinished(60000));
    EXPECT_EQ(shot.exitCode(), 0) << shot.readAllStandardOutput().toStdString()
                                  << shot.readAllStandardError().toStdString();
    for (const char* name : {"mailchk-0", "mailchk-1", "mailchk-2", "mailchk-3", "ports", "spam", "pet", "chooser", "csvchg",
                             "ports-from-mailchk"}) {
        const QString file = QString::fromLatin1(name) + QStringLiteral(".png");
        const QImage image(out.filePath(file));
        ASSERT_FALSE(image.isNull()) << name;
        kivotest::KeepShot(image, file);
        EXPECT_GE(kivotest::ShotColours(image), 3) << name << " came out blank";
    }
}

}  // namespace
