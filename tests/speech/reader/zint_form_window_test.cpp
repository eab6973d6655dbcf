// The reader's window on an X display with a window manager: unfolded, with
// the sentence being read, every text whole; folded, only the upper part.
#include "speech/ui/zint_form_window.h"

#include "platform/event_wait.h"
#include "speech/reader/zint_form.h"
#include "tests/speech/reader/recording_engine.h"
#include "tests/support/helper_screenshot.h"
#include "tests/support/outside_tool.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWindow>

namespace {

using kivotest::S;

// Shows the reader's window on a virtual X display and checks it from two sides. This test starts
// the display and a window manager and runs HelperWindow in a child process, which builds the
// window, checks its sizes and saves a picture to the path it is given. The parent then looks at
// the child's exit code and at the picture. Run by itself, the helper gets no path and skips.
TEST(SpeechWindowScreen, ShowsUnderXvfb) {
    KIVO_SKIP_WITHOUT_TOOL("Xvfb");
    KIVO_SKIP_WITHOUT_TOOL("openbox");
    kivotest::XvfbDisplay display(QStringLiteral("1024x768x24"));
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb gave no display number";
    ASSERT_TRUE(display.startWindowManager()) << "openbox did not take the screen";
    QTemporaryDir dir;
    // With KIVO_SHOT_DIR set the picture is kept there to be looked at; otherwise it goes with the
    // temporary folder.
    const QString png = qEnvironmentVariableIsSet("KIVO_SHOT_DIR")
                            ? qEnvironmentVariable("KIVO_SHOT_DIR") + QStringLiteral("/speech_window.png")
                            : dir.filePath(QStringLiteral("speech.png"));
    int exitCode = -1;
    QString output;
    const QImage image = kivotest::HelperScreenshot(display, QStringLiteral("SpeechWindowScreen.HelperWindow"), png,
                                                    &exitCode, &output);
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    ASSERT_FALSE(image.isNull());
    // A window that was never painted would show hardly more than one plain colour.
    EXPECT_GT(kivotest::ColoursOnGrid(image), 2);
}

// Runs inside the child above, on the X display.
TEST(SpeechWindowScreen, HelperWindow) {
    QString target;
    // "--screenshot=" is 13 characters long, so mid(13) leaves the path.
    for (const QString& a : QCoreApplication::arguments())
        if (a.startsWith(QStringLiteral("--screenshot="))) target = a.mid(13);
    if (target.isEmpty()) GTEST_SKIP() << "run by ShowsUnderXvfb";
    kivotest::TempProgramFolder folder;
    kivotest::RecordingEngine engine;
    ZintForm form(nullptr, engine, {});
    // Declared after the form it refers to, so it is destroyed before it.
    ZintFormWindow window(form);
    form.load();
    // Has to follow load(), which folds the window by the default settings.
    form.Check2Click(true);
    form.Speakstart(S(u"新しいメールが三件届いています。差出人は山田太郎さんです。"));
    window.show();
    // show() returns before the server has the window on the screen; a shot taken at once could
    // miss it.
    ASSERT_TRUE(EventWait::until([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 10000));
    EventWait::pumpFor(300);
    EXPECT_EQ(window.height(), ZintFormWindow::kFullHeight);
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // Hidden widgets need not have been laid out, so their widths say nothing.
        if (!w->isVisible()) continue;
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->metaObject()->className();
    }
    ASSERT_TRUE(kivotest::SaveServerShot(window.winId(), target));
    form.Check2Click(false);
    EXPECT_EQ(window.height(), ZintFormWindow::kFoldedHeight);
}

}  // namespace
