// A compose window with a Japanese reply on a real X server (Xvfb) under a
// window manager, taken from the X server with xwd: the window lies wholly on
// the screen, its fields, reply pane, editor, tool bar and attachment list
// are drawn inside it and the Japanese texts show their glyphs.
#include "composer/html/dhtml_module.h"
#include "composer/ui/send_list_window.h"
#include "composer/writer/html_capture.h"
#include "foundation/channel/channel_words.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "maillib/mime/attachments.h"
#include "maillib/mime/display_files.h"
#include "maillib/mime/work_paths.h"
#include "maillib/msg_string.h"
#include "maillib/ui/web/mail_html_pane.h"
#include "platform/event_wait.h"
#include "tests/composer/picker/picker_station.h"
#include "tests/composer/writer/sent_html_mail.h"
#include "tests/support/build_paths.h"
#include "tests/support/modal_driver.h"
#include "tests/support/outside_tool.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/web_engine_test_env.h"
#include "tests/support/xvfb_display.h"
#include "tests/support/x_screen.h"
#include "tests/support/xwd_image.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWebEnginePage>
#include <QWebEngineView>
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
    // The screen once every part is drawn (the web process draws the editor
    // late on a busy machine); what is checked below.
    const QStringList parts = {"toolbar", "to", "cc", "subject", "pane", "editor", "attachments"};
    const bool html = !shotCase.arguments.isEmpty();
    // The picture the HTML answer holds, blue around yellow.
    const QColor kPictureBlue(40, 120, 200);
    QImage screen;
    EventWait::until(
        [&] {
            screen = kivotest::XwdRootShot(env);
            if (screen.isNull()) return false;
            for (const QString& part : parts)
                if (Colours(screen.copy(PrintedPlace(printed, part))) < 3) return false;
            return !html || Share(screen.copy(PrintedPlace(printed, QStringLiteral("editor"))), kPictureBlue) > 0.01;
        },
        60000);
    ASSERT_FALSE(screen.isNull()) << "xwd gave no picture";
    const QString keep = qEnvironmentVariable("KIVO_KEEP_SHOTS");
    if (!keep.isEmpty()) screen.save(keep + QStringLiteral("/compose-") + QLatin1String(shotCase.name) + QStringLiteral(".png"));
    if (html) {
        EXPECT_TRUE(printed.contains(QStringLiteral("html-pictures 1"))) << printed.toStdString();
        EXPECT_GT(Share(screen.copy(PrintedPlace(printed, QStringLiteral("editor"))), kPictureBlue), 0.01)
            << "the picture is not drawn";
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
    EXPECT_TRUE(printed.contains(QStringLiteral("attach-rows 2"))) << printed.toStdString();
    for (const QString& part : parts) {
        const QRect r = PrintedPlace(printed, part);
        ASSERT_FALSE(r.isEmpty()) << part.toStdString();
        EXPECT_TRUE(window.contains(r)) << part.toStdString();
        EXPECT_GE(r.height(), 16) << part.toStdString();
        // Something is drawn in each: text, frames, buttons.
        EXPECT_GE(Colours(screen.copy(r)), 3) << part.toStdString();
    }
    EXPECT_GE(Colours(screen.copy(window)), 24) << "the window came out blank";
}

TEST(ComposerOnADisplay, AJapaneseReplyIsDrawnWholeUnderAWindowManager) { ShowsWhole({"plain", {}}); }

TEST(ComposerOnADisplay, AnHtmlAnswerWithStyledTextAPictureAndATableIsDrawnWhole) {
    ShowsWhole({"html", {QStringLiteral("html")}});
}

// An HTML mail sent with a red picture chosen from the family's folder and a
// blue one of a forwarded mail; its path in the send box, "" on failure.
QString SentPictureMail(const kivotest::TempProgramFolder& folder) {
    if (!MailFolderSet(folder.path())) return {};
    QDir().mkpath(WorkFolder() + QStringLiteral("M.parts"));
    QImage red(240, 160, QImage::Format_RGB32);
    red.fill(QColor(230, 20, 20));
    const QString chosen = folder.file(QStringLiteral("写真.jpg"));
    QImage blue(120, 80, QImage::Format_RGB32);
    blue.fill(QColor(20, 40, 220));
    if (!red.save(chosen, "JPG") || !blue.save(WorkFolder() + QStringLiteral("M.parts/b.bmp"), "BMP")) return {};
    QString document = DHTMLModule::HtmlDocMake(QStringLiteral("写真を送ります"), WorkFolder(),
                                                DHTMLModule::StyleBlockMake({}), false);
    document.replace(QStringLiteral("</BODY>"), QStringLiteral("<DIV><IMG src=\"file://") + chosen +
                                                    QStringLiteral("\"></DIV><DIV><IMG src=\"M.parts/b.bmp\"></DIV></BODY>"));
    const OutgoingMail::HtmlBody body = OutgoingMail::HtmlBodyMake(document, 2, {{chosen}, WorkFolder()});
    if (body.pictures.size() != 2) return {};
    QString error;
    return composetest::WriteHtmlMail(QStringLiteral("写真を送ります\r\n"), body, &error);
}

TEST(ComposerOnADisplay, ASentHtmlMailIsShownWithItsPicturesByABrowserNobodyHereWrote) {
    KIVO_SKIP_WITHOUT_TOOL("Xvfb");
    KIVO_SKIP_WITHOUT_TOOL("xwd");
    KIVO_SKIP_WITHOUT_TOOL("chromium");
    KIVO_SKIP_WITHOUT_TOOL("python3");
    kivotest::TempProgramFolder folder;
    const QString mail = SentPictureMail(folder);
    ASSERT_FALSE(mail.isEmpty());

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

// The same mail opened as the station opens mail (display files, its cid
// references pointed at the extracted parts) in the station's HTML view on a
// display; the picture is taken from the X server.
TEST(ComposerOnADisplay, ASentHtmlMailIsShownWithItsPicturesInTheStationsOwnView) {
    KIVO_SKIP_WITHOUT_TOOL("Xvfb");
    KIVO_SKIP_WITHOUT_TOOL("xwd");
    kivotest::XvfbDisplay display(QStringLiteral("1024x768x24"));
    ASSERT_FALSE(display.name().isEmpty());
    QTemporaryDir dir;
    const QString keep = qEnvironmentVariable("KIVO_KEEP_SHOTS");
    const QString png = (keep.isEmpty() ? dir.path() : keep) + QStringLiteral("/sent-in-station.png");
    kivotest::ScopedEnvironment asan("ASAN_OPTIONS");
    asan.set(qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":detect_leaks=0"));
    const QString failed = display.runShotHelper(QStringLiteral("ComposerOnADisplay.StationViewHelper"), png);
    EXPECT_TRUE(failed.isEmpty()) << failed.toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(Share(image, QColor(230, 20, 20)), 0.03) << "the chosen picture is drawn";
    EXPECT_GT(Share(image, QColor(20, 40, 220)), 0.008) << "the forwarded picture is drawn";
}

// Runs inside the child above, on the X display.
TEST(ComposerOnADisplay, StationViewHelper) {
    QString target;
    for (const QString& a : QCoreApplication::arguments())
        if (a.startsWith(QStringLiteral("--screenshot="))) target = a.mid(13);
    if (target.isEmpty()) GTEST_SKIP() << "run by ASentHtmlMailIsShownWithItsPicturesInTheStationsOwnView";
    kivotest::WebEngineTestEnvironment();
    kivotest::TempProgramFolder folder;
    const QString mail = SentPictureMail(folder);
    ASSERT_FALSE(mail.isEmpty());
    MailEasyOutModule::MailViewRecord view;
    Table parts;
    CompanionRecord record;
    view.SrcFile = mail;
    view.NoUI = -1;
    view.TmpList = &parts;
    ASSERT_EQ(MailEasyOutModule::MailFileOpen(view, record), -1);
    ASSERT_TRUE(QFileInfo::exists(view.HtmlFile));
    QString unused;
    ASSERT_EQ(MailEasyOutModule::HtmlCidLinkChg(view.HtmlFile, parts, unused), -1);
    QWebEngineView window;
    auto* page = new MailViewing::MailHtmlPage(&window);
    window.setPage(page);
    window.resize(640, 400);
    window.move(0, 0);
    window.show();
    bool loaded = false;
    QObject::connect(page, &QWebEnginePage::loadFinished, [&](bool) { loaded = true; });
    page->showFile(view.HtmlFile, MailEasyOutModule::PartFolderOf(view.MailFile));
    ASSERT_TRUE(EventWait::until([&] { return loaded; }, 60000));
    // The page is drawn some time after it has loaded: look until both
    // pictures show (the test that ran us judges what it gets).
    kivotest::XScreen x(qEnvironmentVariable("DISPLAY"));
    QImage screen;
    EventWait::until(
        [&] {
            screen = x.pixels(QRect(0, 0, 640, 400));
            return !screen.isNull() && Share(screen, QColor(230, 20, 20)) > 0.03 &&
                   Share(screen, QColor(20, 40, 220)) > 0.008;
        },
        60000);
    ASSERT_FALSE(screen.isNull());
    ASSERT_TRUE(screen.save(target));
}

// The recipient picker over a station of 200 users, 50 groups and 2,000
// address-book rows, and the candidate window of a completion, on a display
// with a window manager; both pictures are taken from the X server.
TEST(ComposerOnADisplay, TheRecipientPickerAndTheCandidateWindowAreDrawnWhole) {
    KIVO_SKIP_WITHOUT_TOOL("Xvfb");
    KIVO_SKIP_WITHOUT_TOOL("openbox");
    kivotest::XvfbDisplay display(QStringLiteral("1024x768x24"));
    ASSERT_FALSE(display.name().isEmpty());
    ASSERT_TRUE(display.startWindowManager());
    QTemporaryDir dir;
    const QString keep = qEnvironmentVariable("KIVO_KEEP_SHOTS");
    const QString png = (keep.isEmpty() ? dir.path() : keep) + QStringLiteral("/recipient-picker.png");
    const QString failed = display.runShotHelper(QStringLiteral("ComposerOnADisplay.RecipientPickerHelper"), png);
    EXPECT_TRUE(failed.isEmpty()) << failed.toStdString();
    for (const QString& name : {png, QString(png).replace(QStringLiteral(".png"), QStringLiteral("-candidates.png"))}) {
        const QImage image(name);
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        EXPECT_GE(Colours(image), 16) << name.toStdString() << " came out blank";
    }
}

// Runs inside the child above, on the X display: prints each window's place
// and fails when one is not wholly on the screen.
TEST(ComposerOnADisplay, RecipientPickerHelper) {
    QString target;
    for (const QString& a : QCoreApplication::arguments())
        if (a.startsWith(QStringLiteral("--screenshot="))) target = a.mid(13);
    if (target.isEmpty()) GTEST_SKIP() << "run by TheRecipientPickerAndTheCandidateWindowAreDrawnWhole";
    kivotest::TempProgramFolder folder;
    pickertest::WriteLargeStation(folder, 200, 50, 2000);
    ComposeWindowUi::RecipientPicker::Links links;
    links.files = [&] {
        return pickertest::FilesIn(folder);
    };
    ComposeWindowUi::RecipientPicker picker(links);
    const auto shootWhole = [](QWidget* window, const QString& file) {
        // Waits for the window's place on the screen, as the X server has it,
        // to show it drawn. Whether and when the window manager frames it is
        // the manager's timing, not the station's: the frame is not waited
        // for, and the program may not have heard of it yet.
        kivotest::XScreen x(qEnvironmentVariable("DISPLAY"));
        ASSERT_TRUE(x.connected());
        const auto id = xcb_window_t(window->winId());
        EXPECT_TRUE(EventWait::until([&] { return Colours(x.pixels(x.place(id) & x.whole())) >= 16; }, 60000))
            << window->objectName().toStdString() << " was not drawn on the screen";
        const QRect frame = x.frame(id);
        EXPECT_TRUE(x.whole().contains(frame)) << window->objectName().toStdString();
        // Every part of the window lies inside it.
        for (QWidget* part : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!part->isVisible()) continue;
            EXPECT_TRUE(window->rect().contains(part->geometry())) << part->objectName().toStdString();
        }
        const QImage shot = x.pixels(frame.adjusted(-4, -4, 4, 4) & x.whole());
        ASSERT_FALSE(shot.isNull());
        ASSERT_TRUE(shot.save(file));
    };

    // The picker for To, with a group's members shown and two recipients ticked.
    kivotest::OnNextModal([&](QWidget* modal) {
        auto* window = qobject_cast<ComposeWindowUi::SendListWindow*>(modal);
        ASSERT_NE(window, nullptr);
        QListView* list = window->sendList();
        EXPECT_EQ(list->model()->rowCount(), 2250);
        for (int i = 0; i < list->model()->rowCount(); ++i) {
            const QModelIndex line = list->model()->index(i, 0);
            if (line.data().toString().startsWith(QStringLiteral("グループ03 "))) emit list->clicked(line);
        }
        EXPECT_TRUE(window->memberFrame()->isVisible());
        shootWhole(window, target);
        window->findChild<QPushButton*>(QStringLiteral("Exe_Com"))->click();
    });
    QString to = QStringLiteral("ユーザー001,\"知人0002\" <friend2@example.net>");
    QString cc = QStringLiteral("\"<グループ02>\":;");
    picker.request(0, 0, to, cc, 0);
    EXPECT_EQ(to, QStringLiteral("\"ユーザー001\" <user1@example.jp>,\"知人0002\" <friend2@example.net>"));
    EXPECT_EQ(cc, QStringLiteral("\"<グループ02>\":;"));

    // 補完 of a part that nine nicknames hold: the candidate window.
    kivotest::OnNextModal([&](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("候補選択"));
        auto* list = modal->findChild<QListWidget*>(QStringLiteral("CompList"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 9);
        shootWhole(modal, QString(target).replace(QStringLiteral(".png"), QStringLiteral("-candidates.png")));
        modal->findChild<QPushButton*>(QStringLiteral("END_Com"))->click();
    });
    to = QStringLiteral("ユーザー00");
    cc.clear();
    EXPECT_FALSE(picker.request(0, 0, to, cc, 1)) << "the cancelled choice drops the element";
    picker.unload();
}

}  // namespace
