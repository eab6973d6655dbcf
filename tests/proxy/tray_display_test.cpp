// The toolbar and the tray menu on a real X server (Xvfb): the toolbar's
// buttons show the icon theme's pictures and the menu is drawn.
#include "tests/support/build_paths.h"
#include "tests/support/outside_tool.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/theme_likeness.h"
#include "tests/support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace {

// Counts the distinct pixel values on every second row and column, about a quarter of the image:
// of a 4 by 4 picture it reads x and y at 0 and 2, four pixels. A detail one pixel wide on an odd
// row or column can be missed. A null image has no rows, so it gives 0.
int Colours(const QImage& image) {
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) seen.insert(image.pixel(x, y));
    return int(seen.size());
}

TEST(TrayOnADisplay, ToolbarShowsTheThemePicturesAndTheTrayMenuIsDrawn) {
    KIVO_SKIP_WITHOUT_TOOL("Xvfb");
    KIVO_SKIP_WITHOUT_TOOL("openbox");
    KIVO_SKIP_WITHOUT_TOOL("xwd");
    // One icon is rendered as a probe before the display starts, so a machine without the theme
    // skips here rather than failing in the button loop.
    if (kivotest::ThemeRendering("mail-read", {24, 24}).isNull()) GTEST_SKIP() << "adwaita-icon-theme is not installed";
    kivotest::XvfbDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb gave no display number";
    ASSERT_TRUE(display.startWindowManager()) << "openbox did not take the screen";

    kivotest::TempProgramFolder folder;
    QTemporaryDir out;
    QProcess shot;
    shot.setProcessEnvironment(display.environment());
    shot.start(kivotest::TestProgram(QStringLiteral("tray_shot")), {out.path()});
    ASSERT_TRUE(shot.waitForFinished(60000));
    EXPECT_EQ(shot.exitCode(), 0) << shot.readAllStandardError().toStdString();
    const QRegularExpressionMatch size =
        QRegularExpression("icon size (\\d+)").match(QString::fromUtf8(shot.readAllStandardOutput()));
    // Without a match captured(1) is empty and toInt() gives 0, and the references below would be
    // asked for at no size.
    ASSERT_TRUE(size.hasMatch());
    const int iconSize = size.captured(1).toInt();

    const struct {
        const char* key;
        const char* themeName;
    } buttons[] = {
        {"TopMode", "go-top"},         {"FileSave", "document-save"}, {"Regist", "preferences-system"},
        {"PopUpMail", "mail-mark-unread"}, {"DetailMail", "folder"},  {"MailLog", "text-x-generic"},
        {"Help", "help-browser"},
    };
    for (const auto& b : buttons) {
        const QImage button(out.filePath(QStringLiteral("button-%1.png").arg(QLatin1String(b.key))));
        ASSERT_FALSE(button.isNull()) << b.key;
        // Rendered at the size the helper program printed, so the two pictures are compared at the
        // same scale.
        const QImage reference = kivotest::ThemeRendering(QString::fromLatin1(b.themeName), {iconSize, iconSize});
        ASSERT_FALSE(reference.isNull()) << b.themeName;
        EXPECT_GT(kivotest::Likeness(button, reference), 0.9) << b.key << " does not show " << b.themeName;
    }

    const QImage toolbar(out.filePath(QStringLiteral("toolbar.png")));
    const QImage menu(out.filePath(QStringLiteral("menu.png")));
    ASSERT_FALSE(toolbar.isNull());
    ASSERT_FALSE(menu.isNull());
    // A blank picture samples as one colour; three need at least a background and two others.
    EXPECT_GE(Colours(menu), 3) << "the screen with the tray menu came out blank";
}

}  // namespace
