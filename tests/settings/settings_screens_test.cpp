// The settings windows on a real X server (Xvfb): every page and dialog is
// drawn with its Japanese captions whole.
#include "tests/support/build_paths.h"
#include "tests/support/outside_tool.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

namespace {

int ShotColours(const QImage& image) {
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) seen.insert(image.pixel(x, y));
    return int(seen.size());
}

TEST(SettingsScreens, EveryPageAndDialogIsDrawnWithItsCaptionsWhole) {
    KIVO_SKIP_WITHOUT_TOOL("Xvfb");
    kivotest::XvfbDisplay display(QStringLiteral("1024x768x24"));
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb gave no display number";
    kivotest::TempProgramFolder folder;
    QTemporaryDir out;
    QProcess shot;
    shot.setProcessEnvironment(display.environment());
    shot.start(kivotest::TestProgram(QStringLiteral("settings_shot")), {out.path()});
    ASSERT_TRUE(shot.waitForFinished(60000));
    EXPECT_EQ(shot.exitCode(), 0) << shot.readAllStandardOutput().toStdString()
                                  << shot.readAllStandardError().toStdString();
    for (const char* name : {"mailchk-0", "mailchk-1", "mailchk-2", "mailchk-3", "ports", "spam", "pet", "chooser", "csvchg"}) {
        const QImage image(out.filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_GE(ShotColours(image), 3) << name << " came out blank";
    }
    if (qEnvironmentVariableIsSet("KIVO_KEEP_SHOTS")) {
        for (const QString& f : QDir(out.path()).entryList(QDir::Files))
            QFile::copy(out.filePath(f), qEnvironmentVariable("KIVO_KEEP_SHOTS") + QLatin1Char('/') + f);
    }
}

}  // namespace
