// The real viewer on an X display with a window manager: a Japanese HTML
// mail with pictures, switched to its HTML view through ﾌｧｲﾙ(&F) → HTML表示(&C)
// as a user types it, as the X server shows it.
#include "foundation/channel/qor_module.h"
#include "foundation/files/program_folder.h"
#include "platform/event_wait.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/support/station_process.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/x_screen.h"
#include "tests/support/xvfb_display.h"
#include "tests/viewer/fixtures/viewer_mails.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <X11/keysym.h>

namespace {

// How many pixels of the shot are near the colour.
int PixelsNear(const QImage& image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 24 && std::abs(c.green() - colour.green()) < 24 &&
                std::abs(c.blue() - colour.blue()) < 24)
                ++n;
        }
    return n;
}

TEST(ViewerOnADisplay, AJapaneseHtmlMailShowsItsTextAndPictures) {
    if (!kivotest::XvfbDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    if (!kivotest::XvfbDisplay::WindowManagerInstalled()) GTEST_SKIP() << "openbox is not installed";
    if (!kivotest::XwdInstalled()) GTEST_SKIP() << "xwd (x11-apps) is not installed";
    kivotest::XvfbDisplay display(QStringLiteral("1024x768x24"));
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb gave no display number";
    ASSERT_TRUE(display.startWindowManager());
    kivotest::ScopedEnvironment x{"DISPLAY"}, platform{"QT_QPA_PLATFORM"}, leaks{"LSAN_OPTIONS"},
        sandbox{"QTWEBENGINE_DISABLE_SANDBOX"}, flags{"QTWEBENGINE_CHROMIUM_FLAGS"};
    x.set(display.name());
    platform.set(QStringLiteral("xcb"));
    sandbox.set(QStringLiteral("1"));
    flags.set(QStringLiteral("--disable-gpu --disable-gpu-compositing"));
    // The X server's GL driver leaves allocations at the program's end that
    // the leak checker cannot name; the window's code is checked offscreen.
    const QString lsan = qEnvironmentVariable("LSAN_OPTIONS");
    leaks.set(lsan + (lsan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));

    kivotest::MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    viewertest::MailParts parts;
    parts.html = viewertest::JapaneseHtml(3);
    parts.pictures = 3;
    const QString path = ProgramFolder() + QStringLiteral("受信/5ca1ab1e");
    QDir().mkpath(ProgramFolder() + QStringLiteral("受信"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(viewertest::MakeMail(parts));
    f.close();

    kivotest::StationProcess viewer;
    viewer.keepStandardError();
    ASSERT_TRUE(viewer.start(QStringLiteral("QOR_MailH")));
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotMailH, QStringLiteral("Active\t0001")) == 1; }, 15000));
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, QStringLiteral("Mail\t%1\t0\tme@example.jp\t0\t\t\t\t\t0").arg(path),
                                           SlotMailH));
    kivotest::XScreen screen(display.name());
    ASSERT_TRUE(screen.connected());
    xcb_window_t window = 0;
    ASSERT_TRUE(EventWait::until([&] { return (window = screen.find(parts.subject)) != 0; }, 30000))
        << "no mail window; the screen has: " << screen.titles().join(" | ").toStdString()
        << viewer.standardError().toStdString();
    EventWait::pumpFor(500);
    ASSERT_TRUE(screen.activate(window));
    ASSERT_TRUE(screen.key(XK_f, {XK_Alt_L}));
    EventWait::pumpFor(300);
    ASSERT_TRUE(screen.key(XK_c));

    // The pictures are red, green and blue squares: wait until they are drawn.
    QImage shot;
    QString why;
    for (int tries = 0; tries < 60; ++tries) {
        EventWait::pumpFor(500);
        // The window's X window is made anew when the web view joins it.
        window = screen.find(parts.subject);
        shot = kivotest::XServerShot(display.name(), window, &why);
        if (!shot.isNull() && PixelsNear(shot, Qt::red) > 400 && PixelsNear(shot, Qt::blue) > 400) break;
    }
    kivotest::KeepShot(shot, QStringLiteral("viewer-html-mail.png"));
    ASSERT_FALSE(shot.isNull()) << why.toStdString() << viewer.standardError().toStdString();
    EXPECT_GT(PixelsNear(shot, Qt::red), 400) << "the first picture";
    EXPECT_GT(PixelsNear(shot, Qt::green), 400) << "the second picture";
    EXPECT_GT(PixelsNear(shot, Qt::blue), 400) << "the third picture";
    EXPECT_GE(kivotest::ShotColours(shot), 16) << "the window is not drawn";

    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, QStringLiteral("Q"), SlotMailH));
    ASSERT_TRUE(viewer.waitForExit(20000));
    EXPECT_FALSE(viewer.crashed()) << viewer.standardError().toStdString();
    EXPECT_EQ(viewer.exitCode(), 0) << viewer.standardError().toStdString();
}

}  // namespace
