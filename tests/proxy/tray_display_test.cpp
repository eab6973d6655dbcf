// The toolbar and the tray menu on a real X server (Xvfb): what the screen
// shows is not blank.
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

int Colours(const QImage& image) {
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) seen.insert(image.pixel(x, y));
    return int(seen.size());
}

TEST(TrayOnADisplay, ToolbarAndTrayMenuAreDrawn) {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
    QProcess xvfb;
    xvfb.setChildProcessModifier([] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() == 1) ::_exit(127);
    });
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                        QStringLiteral("640x480x24")});
    ASSERT_TRUE(xvfb.waitForStarted(10000));
    while (!xvfb.canReadLine() && xvfb.waitForReadyRead(20000)) {
    }
    const QByteArray number = xvfb.readLine().trimmed();
    ASSERT_FALSE(number.isEmpty()) << "Xvfb gave no display number";

    kivotest::TempProgramFolder folder;
    QTemporaryDir out;
    QProcess shot;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(number));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    shot.setProcessEnvironment(env);
    shot.start(QStringLiteral(KIVO_TRAY_SHOT), {out.path()});
    ASSERT_TRUE(shot.waitForFinished(60000));
    EXPECT_EQ(shot.exitCode(), 0) << shot.readAllStandardError().toStdString();

    const QImage toolbar(out.filePath(QStringLiteral("toolbar.png")));
    const QImage menu(out.filePath(QStringLiteral("menu.png")));
    ASSERT_FALSE(toolbar.isNull());
    ASSERT_FALSE(menu.isNull());
    EXPECT_GE(Colours(toolbar), 3) << "the toolbar came out blank";
    EXPECT_GE(Colours(menu), 3) << "the screen with the tray menu came out blank";
    xvfb.kill();
    xvfb.waitForFinished(5000);
}

}  // namespace
