// The mailbox window on a real X server (Xvfb) with the Japanese font the
// install has: the screen is drawn and the tree's Japanese captions show
// their glyphs, not the empty boxes of a font without them.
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

// The place the helper printed for a name ("name x,y wxh"); an empty
// rectangle when it printed none.
QRect PrintedPlace(const QString& printed, const QString& name) {
    const QRegularExpressionMatch m =
        QRegularExpression(name + QStringLiteral(" (\\d+),(\\d+) (\\d+)x(\\d+)")).match(printed);
    if (!m.hasMatch()) return {};
    return QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
}

int ScreenColours(const QImage& image) {
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) seen.insert(image.pixel(x, y));
    return int(seen.size());
}

TEST(MailboxOnADisplay, TheWindowIsDrawnWithJapaneseGlyphs) {
    KIVO_SKIP_WITHOUT_TOOL("Xvfb");
    KIVO_SKIP_WITHOUT_TOOL("openbox");
    KIVO_SKIP_WITHOUT_TOOL("xwd");
    kivotest::XvfbDisplay display(QStringLiteral("1024x768x24"));
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb gave no display number";
    ASSERT_TRUE(display.startWindowManager()) << "openbox did not take the screen";
    kivotest::TempProgramFolder folder;
    QTemporaryDir out;
    // Kept for a look by hand when asked for.
    const QString keep = qEnvironmentVariable("KIVO_KEEP_SHOTS");
    const QString where = keep.isEmpty() ? out.path() : keep;
    QProcess shot;
    QProcessEnvironment env = display.environment();
    // The X server's GL driver, unloaded at the helper's end, leaves a few
    // allocations the leak checker can no longer name, so no suppression can
    // hold them: the helper runs without leak detection (the window's code is
    // leak-checked by the offscreen suites).
    const QString lsan = env.value(QStringLiteral("LSAN_OPTIONS"));
    env.insert(QStringLiteral("LSAN_OPTIONS"), lsan + (lsan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu --disable-gpu-compositing"));
    shot.setProcessEnvironment(env);
    shot.start(kivotest::TestProgram(QStringLiteral("mailbox_shot")), {where});
    // Each of the helper's steps waits up to two minutes for the screen.
    ASSERT_TRUE(shot.waitForFinished(600000)) << shot.readAllStandardError().toStdString();
    ASSERT_EQ(shot.exitCode(), 0) << shot.readAllStandardError().toStdString();

    const QImage window(where + QStringLiteral("/window.png"));
    const QImage caption(where + QStringLiteral("/caption.png"));
    const QImage drawn(where + QStringLiteral("/drawn.png"));
    const QImage tofu(where + QStringLiteral("/tofu.png"));
    const QImage menu(where + QStringLiteral("/menu.png"));
    ASSERT_FALSE(window.isNull() || caption.isNull() || drawn.isNull() || tofu.isNull() || menu.isNull());
    // The pop-up menu covers part of the list: the two screens differ there.
    const QString printed = QString::fromUtf8(shot.readAllStandardOutput());
    const QRect menuRect = PrintedPlace(printed, QStringLiteral("menu"));
    ASSERT_FALSE(menuRect.isEmpty()) << printed.toStdString();
    EXPECT_GE(menuRect.height(), 28 * 8) << "the mail list's 28 entries";
    EXPECT_NE(menu.copy(menuRect), window.copy(menuRect)) << "no menu drawn over the list";
    // The File menu opens under the menu bar with its 16 entries and 5 separators.
    const QImage fileMenu(where + QStringLiteral("/filemenu.png"));
    ASSERT_FALSE(fileMenu.isNull());
    const QRect fileRect = PrintedPlace(printed, QStringLiteral("filemenu"));
    ASSERT_FALSE(fileRect.isEmpty()) << printed.toStdString();
    EXPECT_LT(fileRect.top(), 80) << "the menu hangs from the menu bar";
    EXPECT_GE(fileRect.height(), 16 * 8);
    EXPECT_NE(fileMenu.copy(fileRect), window.copy(fileRect)) << "no File menu drawn";
    // A mail row dragged over 受信済: the target is drawn highlighted.
    const QImage drop(where + QStringLiteral("/drop.png"));
    ASSERT_FALSE(drop.isNull());
    const QRect dropRect = PrintedPlace(printed, QStringLiteral("drop"));
    ASSERT_FALSE(dropRect.isEmpty()) << printed.toStdString();
    EXPECT_NE(drop.copy(dropRect), window.copy(dropRect)) << "the drop target is not highlighted";
    EXPECT_GE(ScreenColours(window), 16) << "the screen came out blank";
    const double likeGlyphs = kivotest::Likeness(caption, drawn);
    const double likeTofu = kivotest::Likeness(caption, tofu);
    EXPECT_GT(likeGlyphs, 0.8) << "the caption is not drawn with the Japanese font";
    EXPECT_LT(likeTofu, likeGlyphs - 0.2) << "the caption looks like the empty boxes of a font without the glyphs";
}

}  // namespace
