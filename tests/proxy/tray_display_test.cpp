// The toolbar and the tray menu on a real X server (Xvfb): what the screen
// shows is not blank.
#include "tests/support/build_paths.h"
#include "tests/support/outside_tool.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/xvfb_server.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

namespace {

int Colours(const QImage& image) {
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) seen.insert(image.pixel(x, y));
    return int(seen.size());
}

TEST(TrayOnADisplay, ToolbarAndTrayMenuAreDrawn) {
    KIVO_SKIP_WITHOUT_TOOL("Xvfb");
    kivotest::XvfbServer xvfb;
    ASSERT_TRUE(xvfb.start(QStringLiteral("640x480x24"))) << xvfb.why().toStdString();

    kivotest::TempProgramFolder folder;
    QTemporaryDir out;
    QProcess shot;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), xvfb.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    shot.setProcessEnvironment(env);
    shot.start(kivotest::TestProgram(QStringLiteral("tray_shot")), {out.path()});
    ASSERT_TRUE(shot.waitForFinished(60000));
    EXPECT_EQ(shot.exitCode(), 0) << shot.readAllStandardError().toStdString();

    const QImage toolbar(out.filePath(QStringLiteral("toolbar.png")));
    const QImage menu(out.filePath(QStringLiteral("menu.png")));
    ASSERT_FALSE(toolbar.isNull());
    ASSERT_FALSE(menu.isNull());
    EXPECT_GE(Colours(toolbar), 3) << "the toolbar came out blank";
    EXPECT_GE(Colours(menu), 3) << "the screen with the tray menu came out blank";
}

}  // namespace
