// A compose window with a Japanese reply on a real X server (Xvfb) under a
// window manager, taken from the X server with xwd: the window lies wholly on
// the screen, its fields, reply pane, editor and tool bar are drawn inside it
// and the Japanese texts show their glyphs.
#include "composer/html/dhtml_module.h"
#include "composer/writer/html_capture.h"
#include "foundation/channel/channel_words.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "maillib/msg_string.h"
#include "tests/composer/writer/sent_html_mail.h"
#include "tests/support/build_paths.h"
#include "tests/support/outside_tool.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/web_engine_test_env.h"
#include "tests/support/xvfb_display.h"
#include "tests/support/xwd_image.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QUrl>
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

// The share of a picture's pixels near a colour.
double Share(const QImage& image, const QColor& colour) {
    int near = 0, all = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            ++all;
            if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue()) < 60)
                ++near;
        }
    return all ? double(near) / all : 0;
}

TEST(ComposerOnADisplay, ASentHtmlMailIsShownWithItsPicturesByABrowserNobodyHereWrote) {
    KIVO_SKIP_WITHOUT_TOOL("Xvfb");
    KIVO_SKIP_WITHOUT_TOOL("xwd");
    KIVO_SKIP_WITHOUT_TOOL("chromium");
    KIVO_SKIP_WITHOUT_TOOL("python3");
    kivotest::TempProgramFolder folder;
    ASSERT_TRUE(MailFolderSet(folder.path()));
    QDir().mkpath(WorkFolder() + QStringLiteral("M.parts"));
    // A red picture chosen from the family's folder, a blue one forwarded.
    QImage red(240, 160, QImage::Format_RGB32);
    red.fill(QColor(230, 20, 20));
    const QString chosen = folder.file(QStringLiteral("写真.jpg"));
    ASSERT_TRUE(red.save(chosen, "JPG"));
    QImage blue(120, 80, QImage::Format_RGB32);
    blue.fill(QColor(20, 40, 220));
    ASSERT_TRUE(blue.save(WorkFolder() + QStringLiteral("M.parts/b.gif"), "GIF") ||
                blue.save(WorkFolder() + QStringLiteral("M.parts/b.gif"), "BMP"));
    QString document = DHTMLModule::HtmlDocMake(QStringLiteral("写真を送ります"), WorkFolder(),
                                                DHTMLModule::StyleBlockMake({}), false);
    document.replace(QStringLiteral("</BODY>"), QStringLiteral("<DIV><IMG src=\"file://") + chosen +
                                                    QStringLiteral("\"></DIV><DIV><IMG src=\"M.parts/b.gif\"></DIV></BODY>"));
    const OutgoingMail::HtmlBody body = OutgoingMail::HtmlBodyMake(document, 2, {{chosen}, WorkFolder()});
    ASSERT_EQ(body.pictures.size(), 2u);
    QString error;
    const QString mail = composetest::WriteHtmlMail(QStringLiteral("写真を送ります\r\n"), body, &error);
    ASSERT_FALSE(mail.isEmpty()) << error.toStdString();

    QTemporaryDir page;
    const auto pointed = kivotest::RunTool(
        QStringLiteral("python3"), {QStringLiteral(KIVO_SOURCE_DIR "/tests/composer/writer/show_mail.py"), mail, page.path()});
    ASSERT_TRUE(pointed);
    EXPECT_EQ(pointed->trimmed(), QByteArray("2")) << "every picture found by its Content-ID";

    kivotest::XvfbDisplay display(QStringLiteral("1024x768x24"));
    ASSERT_FALSE(display.name().isEmpty());
    QProcessEnvironment env = display.environment();
    QTemporaryDir profile;
    QProcess browser;
    browser.setProcessEnvironment(env);
    browser.setStandardOutputFile(QProcess::nullDevice());
    browser.setStandardErrorFile(QProcess::nullDevice());
    browser.start(QStringLiteral("chromium"),
                  {QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
                   QStringLiteral("--user-data-dir=") + profile.path(), QStringLiteral("--window-position=0,0"),
                   QStringLiteral("--window-size=1000,740"), QStringLiteral("--app=") +
                   QUrl::fromLocalFile(page.path() + QStringLiteral("/index.html")).toString()});
    Ended browserEnded(browser);
    ASSERT_TRUE(browser.waitForStarted(10000));
    QImage screen;
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        browser.waitForFinished(1000);
        screen = kivotest::XwdRootShot(env);
        if (!screen.isNull() && Share(screen, QColor(230, 20, 20)) > 0.03 && Share(screen, QColor(20, 40, 220)) > 0.008)
            break;
    }
    const QString keep = qEnvironmentVariable("KIVO_KEEP_SHOTS");
    if (!keep.isEmpty()) screen.save(keep + QStringLiteral("/sent-in-chromium.png"));
    ASSERT_FALSE(screen.isNull());
    EXPECT_GT(Share(screen, QColor(230, 20, 20)), 0.03) << "the chosen picture is drawn";
    EXPECT_GT(Share(screen, QColor(20, 40, 220)), 0.008) << "the forwarded picture is drawn";
}

}  // namespace
