// A compose window with a Japanese reply on a real X server (Xvfb) under a
// window manager, taken from the X server with xwd: the window lies wholly on
// the screen, its fields, reply pane, editor and tool bar are drawn inside it
// and the Japanese texts show their glyphs.
#include "tests/support/build_paths.h"
#include "tests/support/outside_tool.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/web_engine_test_env.h"
#include "tests/support/xvfb_display.h"
#include "tests/support/xwd_image.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace {

QRect PrintedPlace(const QString& printed, const QString& name) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^") + name + QStringLiteral(" (-?\\d+),(-?\\d+) (\\d+)x(\\d+)$"),
                           QRegularExpression::MultilineOption)
            .match(printed);
    if (!m.hasMatch()) return {};
    return QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
}

int Colours(const QImage& image) {
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) seen.insert(image.pixel(x, y));
    return int(seen.size());
}

class Ended {
public:
    explicit Ended(QProcess& p) : p_(p) {}
    ~Ended() {
        if (p_.state() == QProcess::NotRunning) return;
        p_.terminate();
        if (!p_.waitForFinished(5000)) {
            p_.kill();
            p_.waitForFinished(5000);
        }
    }

private:
    QProcess& p_;
};

struct ShotCase {
    const char* name;
    QStringList arguments;
};

void ShowsWhole(const ShotCase& shotCase) {
    KIVO_SKIP_WITHOUT_TOOL("Xvfb");
    KIVO_SKIP_WITHOUT_TOOL("xwd");
    KIVO_SKIP_WITHOUT_TOOL("openbox");
    kivotest::XvfbDisplay display(QStringLiteral("1024x768x24"));
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb gave no display number";
    kivotest::TempProgramFolder folder;
    QProcessEnvironment env = display.environment();

    QProcess wm;
    wm.setProcessEnvironment(env);
    wm.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    Ended wmEnded(wm);
    ASSERT_TRUE(wm.waitForStarted(10000));

    kivotest::WebEngineTestEnvironment();
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu --disable-gpu-compositing"));
    // The X server's GL driver leaves allocations at the helper's end that the
    // leak checker cannot name; the window's code is checked offscreen.
    const QString lsan = env.value(QStringLiteral("LSAN_OPTIONS"));
    env.insert(QStringLiteral("LSAN_OPTIONS"), lsan + (lsan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    QProcess shot;
    shot.setProcessEnvironment(env);
    shot.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    shot.start(kivotest::TestProgram(QStringLiteral("composer_shot")), shotCase.arguments);
    Ended shotEnded(shot);
    QString printed;
    const QDeadlineTimer deadline(120000);
    while (!printed.contains(QStringLiteral("subject-text")) && shot.state() != QProcess::NotRunning &&
           !deadline.hasExpired()) {
        shot.waitForReadyRead(1000);
        printed += QString::fromUtf8(shot.readAllStandardOutput());
    }
    ASSERT_TRUE(printed.contains(QStringLiteral("subject-text"))) << "exit " << shot.exitCode() << ": "
                                                                   << printed.toStdString();
    QImage screen = kivotest::XwdRootShot(env);
    ASSERT_FALSE(screen.isNull()) << "xwd gave no picture";
    const QString keep = qEnvironmentVariable("KIVO_KEEP_SHOTS");
    if (!keep.isEmpty()) screen.save(keep + QStringLiteral("/compose-") + QLatin1String(shotCase.name) + QStringLiteral(".png"));
    if (!shotCase.arguments.isEmpty()) {
        EXPECT_TRUE(printed.contains(QStringLiteral("html-pictures 1"))) << printed.toStdString();
    }

    EXPECT_TRUE(printed.contains(QStringLiteral("to-text 母 <mother@example.org>"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("cc-text hanako@example.jp,\"次郎\" <jiro@example.jp>")))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("subject-text RE[1]:週末の予定について"))) << printed.toStdString();

    // Nothing of the window or its parts lies off the screen; the parts lie
    // inside the window.
    const QRect window = PrintedPlace(printed, QStringLiteral("window"));
    ASSERT_FALSE(window.isEmpty()) << printed.toStdString();
    EXPECT_TRUE(screen.rect().contains(window)) << printed.toStdString();
    EXPECT_GT(window.top(), 30 - 1) << "the window manager's frame is there";
    for (const char* part : {"toolbar", "to", "cc", "subject", "pane", "editor"}) {
        const QRect r = PrintedPlace(printed, QString::fromLatin1(part));
        ASSERT_FALSE(r.isEmpty()) << part;
        EXPECT_TRUE(window.contains(r)) << part;
        EXPECT_GE(r.height(), 16) << part;
        // Something is drawn in each: text, frames, buttons.
        EXPECT_GE(Colours(screen.copy(r)), 3) << part;
    }
    EXPECT_GE(Colours(screen.copy(window)), 24) << "the window came out blank";
}

TEST(ComposerOnADisplay, AJapaneseReplyIsDrawnWholeUnderAWindowManager) { ShowsWhole({"plain", {}}); }

TEST(ComposerOnADisplay, AnHtmlAnswerWithStyledTextAPictureAndATableIsDrawnWhole) {
    ShowsWhole({"html", {QStringLiteral("html")}});
}

}  // namespace
