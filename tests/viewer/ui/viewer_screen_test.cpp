// The real viewer on an X display with a window manager: a Japanese HTML
// mail with pictures, switched to its HTML view through ﾌｧｲﾙ(&F) → HTML表示(&C)
// as a user types it, as the X server shows it.
#include "foundation/channel/qor_module.h"
#include "foundation/files/program_folder.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table_registry.h"
#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"
#include "maillib/mime/page_stopped.h"
#include "platform/cp932.h"
#include "viewer/shell/viewer_texts.h"
#include "platform/event_wait.h"
#include "maillib/mime/given_page.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/support/companion_screen.h"
#include "tests/support/drawing_pages.h"
#include "tests/support/encoded_text.h"
#include "tests/support/page_navigations.h"
#include "tests/support/process_tree_cpu.h"
#include "tests/support/peak_memory.h"
#include "tests/support/self_loading_pages.h"
#include "tests/support/shot_changes.h"
#include "tests/support/outside_tool.h"
#include "tests/support/small_disk.h"
#include "tests/support/station_process.h"
#include "tests/support/station_waits.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/x_screen.h"
#include "tests/support/xvfb_display.h"
#include "tests/viewer/fixtures/long_text_mail.h"
#include "tests/viewer/fixtures/viewer_mails.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <X11/keysym.h>

namespace {

using kivotest::PixelsNear;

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
    const QString path = viewertest::StoreMail(QStringLiteral("5ca1ab1e"), parts);
    ASSERT_FALSE(path.isEmpty());

    kivotest::StationProcess viewer;
    viewer.keepStandardError();
    ASSERT_TRUE(viewer.start(QStringLiteral("QOR_MailH")));
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotMailH, QStringLiteral("Active\t0001")) == 1; },
                                 kivotest::kRoadWaitMs));
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, viewertest::MailLine(path), SlotMailH));
    kivotest::XScreen screen(display.name());
    ASSERT_TRUE(screen.connected());
    xcb_window_t window = 0;
    ASSERT_TRUE(EventWait::until([&] { return (window = screen.find(parts.subject)) != 0; }, 30000))
        << "no mail window; the screen has: " << screen.titles().join(" | ").toStdString()
        << viewer.standardError().toStdString();
    // ﾌｧｲﾙ(&F) → HTML表示(&C).
    const xcb_window_t menu = screen.openMenu(window, XK_f, {XK_Alt_L});
    ASSERT_NE(menu, 0u) << "the file menu did not open";
    ASSERT_TRUE(screen.menuKey(menu, XK_c));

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

// Starts the viewer, hands it the stored mail and brings its window
// forward; the window, 0 when it did not come.
xcb_window_t ShowInViewer(kivotest::CompanionScreen& display, kivotest::MainSide& main,
                          kivotest::StationProcess& viewer, const QString& path, const QString& subject) {
    if (!kivotest::CompanionScreen::Start(main, viewer, QStringLiteral("QOR_MailH"), SlotMailH) ||
        !QOR_Module::ChannelDataSet(SlotMain, viewertest::MailLine(path), SlotMailH))
        return 0;
    const xcb_window_t window = display.waitFor(subject);
    return window != 0 && display.screen().activate(window) ? window : 0;
}

// ﾌｧｲﾙ(&F) → HTML表示(&C) in the mail window, and the page of the stored
// mail attached to once the browser shows it.
::testing::AssertionResult ShowHtmlAttached(kivotest::XScreen& screen, xcb_window_t window, const QString& mail,
                                           kivotest::PageNavigations& navigations) {
    const xcb_window_t menu = screen.openMenu(window, XK_f, {XK_Alt_L});
    if (menu == 0) return ::testing::AssertionFailure() << "the file menu did not open";
    if (!screen.menuKey(menu, XK_c)) return ::testing::AssertionFailure() << "the menu took no key";
    const QString page =
        QUrl::fromLocalFile(MailEasyOutModule::GivenPageFile(WorkFolder() + mail + QStringLiteral(".html"))).toString();
    if (!navigations.attach([&](const QString& url) { return url == page; }, 60000))
        return ::testing::AssertionFailure() << navigations.error().toStdString();
    return ::testing::AssertionSuccess();
}

// A mail whose page asks to be loaded again at once, by itself, through a
// frame that holds the page, through frames written in it (within one
// another too) or a frame of a data address, is shown once: once its frames
// stand, none of them loads again for as long as the window is open.
TEST(ViewerOnADisplay, AnHtmlMailThatRefreshesItselfIsLoadedOnce) {
    if (const QString missing = kivotest::CompanionScreen::Missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    namespace Pages = kivotest::SelfLoadingPages;
    struct Case {
        const char* name;
        const char* mail;
        QString body;
        QStringList frames;  // besides the page itself
    };
    const Case cases[] = {
        {"the page", "7e7e", QString(), {}},
        {"a frame holding the page", "7e7f", Pages::kFrameOfThePage, {QStringLiteral("#f")}},
        {"frames written in the page", "7e80", Pages::kWrittenFrame + Pages::kFramesWithin, Pages::WrittenFrames()},
        {"a frame of a data address", "7e81", Pages::kDataFrame, {}},
        {"a charset that would re-form a frame tag", "7e82", Pages::kCharsetFrames, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kivotest::CompanionScreen display;
        ASSERT_TRUE(display.ready());
        kivotest::MainSide main;
        ASSERT_TRUE(main.holdsSlot());
        viewertest::MailParts parts;
        parts.html = Pages::Page(c.body);
        const QString path = viewertest::StoreMail(QString::fromLatin1(c.mail), parts);
        ASSERT_FALSE(path.isEmpty());

        kivotest::PageNavigations navigations;
        kivotest::StationProcess viewer;
        const xcb_window_t window = ShowInViewer(display, main, viewer, path, parts.subject);
        ASSERT_NE(window, 0u) << "no mail window; the screen has: " << display.titles();
        kivotest::XScreen& screen = display.screen();
        ASSERT_TRUE(ShowHtmlAttached(screen, window, QString::fromLatin1(c.mail), navigations));
        const QString page = QUrl::fromLocalFile(MailEasyOutModule::GivenPageFile(
                                                     WorkFolder() + QString::fromLatin1(c.mail) + QStringLiteral(".html")))
                                 .toString();
        QStringList frames{page};
        for (const QString& frame : c.frames) frames << (frame.startsWith(u'#') ? page + frame : frame);
        ASSERT_TRUE(navigations.waitForFrames(frames, 60000))
            << "the page's frames do not stand as written: " << navigations.lastFrames().toStdString();
        const double cpuBefore = kivotest::ProcessTreeCpuSeconds(viewer.processId());
        const int commits = navigations.commitsOnceShown(frames);
        const double busy = kivotest::ProcessTreeCpuSeconds(viewer.processId()) - cpuBefore;
        // The window's X window is made anew when the web view joins it.
        display.shot(screen.find(parts.subject), QStringLiteral("viewer-refreshing-mail.png"));
        ASSERT_GE(commits, 0) << "the page's frames do not stand as written: " << navigations.lastFrames().toStdString();
        EXPECT_EQ(commits, 0) << "the page loads itself again and again: " << navigations.lastFrames().toStdString();
        // A page that stands still leaves the processor to others (a page
        // that loads itself for ever kept more than a core busy).
        EXPECT_LT(busy, kivotest::kStillPageCpuSeconds) << "the viewer and its browser were busy while the page stood";
        kivotest::CompanionScreen::EndsCleanlyOnQ(main, viewer, SlotMailH, display.titles());
    }
}

// An HTML mail whose page is too long for the HTML view (a red page of
// 0.7 MB, or one of 0.4 MB that its pictures' paths would make longer than
// the bound): ﾌｧｲﾙ → HTML表示 leaves the text view in front, its first line saying
// why; the page is not drawn.
TEST(ViewerOnADisplay, APageTooLongForTheHtmlViewIsShownAsText) {
    if (const QString missing = kivotest::CompanionScreen::Missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    QString lines;
    for (int line = 0; lines.size() <= 400000; ++line) lines += QStringLiteral("%1号：今月の行事のお知らせです。\n").arg(line);
    struct Case {
        const char* name;
        const char* mail;
        QString body;
        int pictures;
    };
    const Case cases[] = {
        {"a long page", "7e90", QStringLiteral("<pre>%1</pre>").arg(lines), 0},
        {"a page its pictures' paths make long", "7e91",
         QStringLiteral("<img src=\"cid:img0@kivo\">").repeated(16000), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kivotest::CompanionScreen display;
        ASSERT_TRUE(display.ready());
        kivotest::MainSide main;
        ASSERT_TRUE(main.holdsSlot());
        viewertest::MailParts parts;
        if (c.pictures == 0) parts.text.clear();
        parts.pictures = c.pictures;
        parts.html = QStringLiteral("<html><body style=\"background:#ff0000\">%1</body></html>").arg(c.body);
        const QString path = viewertest::StoreMail(QString::fromLatin1(c.mail), parts);
        ASSERT_FALSE(path.isEmpty());
        kivotest::StationProcess viewer;
        const xcb_window_t window = ShowInViewer(display, main, viewer, path, parts.subject);
        ASSERT_NE(window, 0u) << "no mail window; the screen has: " << display.titles();
        kivotest::XScreen& screen = display.screen();
        const QString name = display.display().name();
        const auto drawn = [](const QImage& shot) { return kivotest::ShotColours(shot) > 2; };
        const QImage before = kivotest::SettledShot(name, window, drawn);
        ASSERT_FALSE(before.isNull()) << "the mail window is not drawn";
        // ﾌｧｲﾙ(&F), as it stands, then HTML表示(&C).
        xcb_window_t menu = screen.openMenu(window, XK_f, {XK_Alt_L});
        ASSERT_NE(menu, 0u) << "the file menu did not open";
        const QImage menuBefore = kivotest::SettledShot(name, menu, drawn);
        ASSERT_TRUE(screen.menuKey(menu, XK_c));
        ASSERT_TRUE(EventWait::until([&] { return !screen.popups().contains(menu); }, kivotest::kRoadWaitMs))
            << "the menu took no entry";
        // The entry still offers the HTML view: the text view stayed in front.
        // (A web view joining the window would have made its X window anew.)
        menu = screen.openMenu(screen.find(parts.subject), XK_f, {XK_Alt_L});
        ASSERT_NE(menu, 0u) << "the file menu did not open again";
        const QImage menuAfter = kivotest::SettledShot(name, menu, drawn);
        EXPECT_EQ(menuAfter, menuBefore) << "the entry now offers the text view";
        ASSERT_TRUE(screen.key(XK_Escape));
        ASSERT_TRUE(EventWait::until([&] { return !screen.popups().contains(menu); }, kivotest::kRoadWaitMs));
        // Its first line says why; the page is not drawn.
        const QImage after = kivotest::SettledShot(name, window, [&](const QImage& shot) { return shot != before; });
        display.shot(screen.find(parts.subject), QStringLiteral("viewer-page-too-long.png"));
        ASSERT_FALSE(after.isNull()) << "the text view did not change";
        EXPECT_LT(PixelsNear(after, Qt::red), 100) << "the page is drawn";
        kivotest::CompanionScreen::EndsCleanlyOnQ(main, viewer, SlotMailH, display.titles());
    }
}

// A text mail the family reads as a page (the record's mode 1): once it is
// decoded the window takes its subject and the page is made line by line,
// the window answering meanwhile. A "Q" taken then ends the viewer cleanly:
// the page is given up and the window goes after it, not from under it.
TEST(ViewerOnADisplay, QWhileAMailsPageIsMadeEndsTheViewerCleanly) {
    if (const QString missing = kivotest::CompanionScreen::Missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    kivotest::CompanionScreen display;
    ASSERT_TRUE(display.ready());
    kivotest::MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    const QString path = ProgramFolder() + QStringLiteral("受信/10fb");
    QDir().mkpath(ProgramFolder() + QStringLiteral("受信"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_GT(file.write(viewertest::LongTextMail(qint64(4) << 20)), 0);
    }
    kivotest::StationProcess viewer;
    ASSERT_TRUE(kivotest::CompanionScreen::Start(main, viewer, QStringLiteral("QOR_MailH"), SlotMailH));
    ASSERT_TRUE(QOR_Module::ChannelDataSet(
        SlotMain, QStringLiteral("Mail\t%1\t0\tme@example.jp\t1\t\t\t\t\t0").arg(path), SlotMailH));
    ASSERT_NE(display.waitFor(QStringLiteral("nagai"), kivotest::kRoadWaitMs), 0u)
        << "no mail window; the screen has: " << display.titles();
    kivotest::CompanionScreen::EndsCleanlyOnQ(main, viewer, SlotMailH, display.titles());
    QFile::remove(path);
}

// A notice naming a long path, on a screen 1280 pixels wide: the box is
// wholly on the screen, its text wrapped within it.
TEST(ViewerOnADisplay, ANoticeNamingALongPathFitsTheScreen) {
    if (const QString missing = kivotest::CompanionScreen::Missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    kivotest::CompanionScreen display(QStringLiteral("1280x800x24"));
    ASSERT_TRUE(display.ready());
    kivotest::MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    kivotest::StationProcess viewer;
    ASSERT_TRUE(kivotest::CompanionScreen::Start(main, viewer, QStringLiteral("QOR_MailH"), SlotMailH));
    const QString gone = ProgramFolder() + QStringLiteral("受信/") +
                         QStringLiteral("家族の写真と運動会のお知らせ/").repeated(8) + QStringLiteral("c0ffee");
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, viewertest::MailLine(gone), SlotMailH));
    const xcb_window_t box = display.waitFor(QStringLiteral("確認"));
    ASSERT_NE(box, 0u) << "no notice; the screen has: " << display.titles();
    const QRect place = display.screen().shownPlace(box);
    ASSERT_FALSE(place.isEmpty()) << "the notice is not drawn";
    display.shot(0, QStringLiteral("viewer-long-notice-1280.png"));
    EXPECT_TRUE(display.screen().whole().contains(place))
        << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
    EXPECT_GT(place.left(), 0) << "its frame runs off the screen";
    kivotest::CompanionScreen::EndsCleanlyOnQ(main, viewer, SlotMailH, display.titles());
}

// ﾌｧｲﾙ(&F) → ファイルとして保存(&W) (the second entry of that letter) in the
// mail window, and the name the dialog offers taken as it stands.
::testing::AssertionResult SaveTextAsOffered(kivotest::CompanionScreen& display, xcb_window_t window) {
    kivotest::XScreen& screen = display.screen();
    const xcb_window_t menu = screen.openMenu(window, XK_f, {XK_Alt_L});
    if (menu == 0) return ::testing::AssertionFailure() << "the file menu did not open";
    for (quint32 key : {XK_w, XK_w, XK_Return})
        if (!screen.menuKey(menu, key)) return ::testing::AssertionFailure() << "the menu took no key";
    const xcb_window_t dialog = display.waitFor(QStringLiteral("名前を付けて保存"));
    if (dialog == 0) return ::testing::AssertionFailure() << "no save dialog; the screen has: " << display.titles();
    if (!EventWait::until([&] { return screen.hasFocus(dialog); }, 10000))
        return ::testing::AssertionFailure() << "the save dialog has no focus";
    return screen.key(XK_Return) ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "no key";
}

// A mail of HTML alone, shown in the text view: the view holds the text of
// its page (ファイルとして保存 writes what the view holds).
TEST(ViewerOnADisplay, AnHtmlOnlyMailShowsTheTextOfItsPage) {
    if (const QString missing = kivotest::CompanionScreen::Missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    kivotest::CompanionScreen display;
    ASSERT_TRUE(display.ready());
    kivotest::MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    viewertest::MailParts parts;
    parts.text.clear();
    parts.html = QStringLiteral("<html><body><p>遠足は<b>四月十日</b>です。</p><p>お弁当を持ってきてください。</p></body></html>");
    const QString path = viewertest::StoreMail(QStringLiteral("0d0e"), parts);
    ASSERT_FALSE(path.isEmpty());
    // The folder the family saved into last time: the dialog opens there.
    QTemporaryDir saveFolder;
    SettingsStore::SaveSetting(ViewerTexts::kApp, ViewerTexts::kShellSection, ViewerTexts::kKeyAttachFolder,
                               saveFolder.path());
    const QString saved = saveFolder.filePath(parts.subject + QStringLiteral(".txt"));

    kivotest::StationProcess viewer;
    const xcb_window_t window = ShowInViewer(display, main, viewer, path, parts.subject);
    ASSERT_NE(window, 0u) << "no mail window; the screen has: " << display.titles();
    ASSERT_FALSE(display.screen().shownPlace(window).isEmpty()) << "the mail window is not drawn";
    display.shot(window, QStringLiteral("viewer-html-only-mail.png"));
    ASSERT_TRUE(SaveTextAsOffered(display, window));
    ASSERT_TRUE(EventWait::until([&] { return QFileInfo(saved).size() > 0; }, 20000)) << "nothing saved";
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = Cp932::decode(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("遠足は四月十日です。"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("お弁当を持ってきてください。"))) << text.toStdString();
    kivotest::CompanionScreen::EndsCleanlyOnQ(main, viewer, SlotMailH, display.titles());
}

// Mails in UTF-16 and UTF-32, with a byte-order mark or only naming their
// charset: the text view holds their text (ファイルとして保存 writes what it
// holds) and HTML表示 shows the page; a part in a charset the station cannot
// read shows its text after a line that says so.
TEST(ViewerCharsetsOnADisplay, AMailInUtf16OrAnUnreadCharsetShowsItsText) {
    if (const QString missing = kivotest::CompanionScreen::Missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    const QString words = QStringLiteral("遠足は四月十日です。お弁当を持ってきてください。");
    const QString page = QStringLiteral("<html><head><meta charset=\"UTF-16\"></head><body><p>") + words +
                         QStringLiteral("</p></body></html>");
    using kivotest::Encoded;
    struct Case {
        const char* name;
        const char* mail;
        QByteArray type;
        QByteArray body;  // base64
        bool html;
        QString note;     // the text's first line
    };
    const Case cases[] = {
        {"a page in UTF-16 with a mark", "16a", "text/html; charset=\"UTF-16\"",
         Encoded(page, QStringConverter::Utf16LE, true), true, {}},
        {"a page in UTF-16LE without one", "16b", "text/html; charset=UTF-16LE",
         Encoded(page, QStringConverter::Utf16LE, false), true, {}},
        {"a text in UTF-32", "32a", "text/plain; charset=utf-32", Encoded(words, QStringConverter::Utf32BE, false), false,
         {}},
        {"a text in a charset the station cannot read", "99a", "text/plain; charset=x-unknown",
         QByteArray(1, '\0') + words.toUtf8(), false,
         QStringLiteral("（この部分の文字コード「x-unknown」を読めないため、読める限りで表示しています。）")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kivotest::CompanionScreen display;
        ASSERT_TRUE(display.ready());
        kivotest::MainSide main;
        ASSERT_TRUE(main.holdsSlot());
        const QString subject = QStringLiteral("charset ") + QLatin1String(c.mail);
        const QByteArray mail = "From: hanako@example.jp\r\nTo: taro@example.jp\r\nSubject: " + subject.toLatin1() +
                                "\r\nDate: Tue, 15 Dec 2026 10:00:00 +0900\r\nMIME-Version: 1.0\r\nContent-Type: " +
                                c.type + "\r\nContent-Transfer-Encoding: base64\r\n\r\n" + c.body.toBase64() + "\r\n";
        QDir().mkpath(MailBoxPath(MailBoxes::kReceive));
        const QString path = MailBoxPath(MailBoxes::kReceive) + QLatin1String(c.mail);
        QFile stored(path);
        ASSERT_TRUE(stored.open(QIODevice::WriteOnly) && stored.write(mail) == mail.size());
        stored.close();
        QTemporaryDir saveFolder;
        SettingsStore::SaveSetting(ViewerTexts::kApp, ViewerTexts::kShellSection, ViewerTexts::kKeyAttachFolder,
                                   saveFolder.path());
        const QString saved = saveFolder.filePath(subject + QStringLiteral(".txt"));

        kivotest::PageNavigations navigations;
        kivotest::StationProcess viewer;
        const xcb_window_t window = ShowInViewer(display, main, viewer, path, subject);
        ASSERT_NE(window, 0u) << "no mail window; the screen has: " << display.titles();
        ASSERT_TRUE(SaveTextAsOffered(display, window));
        ASSERT_TRUE(EventWait::until([&] { return QFileInfo(saved).size() > 0; }, 20000)) << "nothing saved";
        QFile file(saved);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = Cp932::decode(file.readAll());
        EXPECT_TRUE(text.contains(words)) << text.toStdString();
        EXPECT_TRUE(text.startsWith(c.note)) << text.toStdString();
        if (c.html) {
            ASSERT_TRUE(ShowHtmlAttached(display.screen(), window, QLatin1String(c.mail), navigations));
            EXPECT_TRUE(EventWait::until(
                [&] {
                    return navigations.evaluate(QStringLiteral("document.body ? document.body.innerText : ''")) ==
                           u'"' + words + u'"';
                },
                60000))
                << "the page shows: " << navigations.evaluate(QStringLiteral("document.body.innerText")).toStdString();
            display.shot(display.screen().find(subject), QStringLiteral("viewer-utf16-page.png"));
        }
        kivotest::CompanionScreen::EndsCleanlyOnQ(main, viewer, SlotMailH, display.titles());
    }
}

// ファイルとして保存 into a folder on a full disk: the family is told in a
// box, with the cause, and the viewer goes on.
TEST(ViewerOnADisplay, ATextSavedOntoAFullDiskIsToldNotLost) {
    if (const QString missing = kivotest::CompanionScreen::Missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    kivotest::SmallDisk disk(64);
    if (!disk.skip().isEmpty()) GTEST_SKIP() << disk.skip().toStdString();
    kivotest::CompanionScreen display;
    ASSERT_TRUE(display.ready());
    kivotest::MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    viewertest::MailParts parts;
    const QString path = viewertest::StoreMail(QStringLiteral("0d0f"), parts);
    ASSERT_FALSE(path.isEmpty());
    SettingsStore::SaveSetting(ViewerTexts::kApp, ViewerTexts::kShellSection, ViewerTexts::kKeyAttachFolder,
                               disk.path());

    kivotest::StationProcess viewer;
    const xcb_window_t window = ShowInViewer(display, main, viewer, path, parts.subject);
    ASSERT_NE(window, 0u) << "no mail window; the screen has: " << display.titles();
    ASSERT_TRUE(disk.fill());
    ASSERT_TRUE(SaveTextAsOffered(display, window));
    const xcb_window_t box = display.waitFor(QStringLiteral("確認"));
    ASSERT_NE(box, 0u) << "no box; the screen has: " << display.titles();
    ASSERT_FALSE(display.screen().shownPlace(box).isEmpty()) << "the box is not drawn";
    // The box reads 「ファイルを保存できませんでした：…（ディスクがいっぱいです）」.
    display.shot(box, QStringLiteral("viewer-save-full-disk.png"));
    EXPECT_FALSE(QFileInfo::exists(disk.file(parts.subject + QStringLiteral(".txt"))));
    ASSERT_TRUE(display.screen().activate(box));
    ASSERT_TRUE(display.screen().key(XK_Return));
    ASSERT_TRUE(EventWait::until([&] { return display.screen().find(QStringLiteral("確認")) == 0; }, 10000));
    kivotest::CompanionScreen::EndsCleanlyOnQ(main, viewer, SlotMailH, display.titles());
}

// A mail asked for from the family's window: the mail window opens beside
// it on the screen and shown (also when it was minimised when it last
// closed), its attachment list shows its rows, and a save goes to the
// family's Downloads folder until they choose another.
TEST(ViewerOnADisplay, AMailWindowOpensBesideItsOpenerShownAndSavesIntoDownloads) {
    if (const QString missing = kivotest::CompanionScreen::Missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    KIVO_SKIP_WITHOUT_TOOL("xmessage");
    kivotest::CompanionScreen display;
    ASSERT_TRUE(display.ready());
    kivotest::XScreen& screen = display.screen();
    QTemporaryDir home;
    kivotest::ScopedEnvironment homeVariable{"HOME"}, config{"XDG_CONFIG_HOME"};
    homeVariable.set(home.path());
    config.unset();
    const QString downloads = home.path() + QStringLiteral("/Downloads/");
    QDir().mkpath(downloads);
    // Closed minimised last time, with no place of its own; no save folder
    // chosen yet.
    QFile::remove(SettingsStore::SettingsFilePath(SettingsNames::kAppOstrel));
    SettingsStore::SaveSetting(ViewerTexts::kApp, ViewerTexts::kShellSection, ViewerTexts::kKeyAttachFolder, QString());
    SettingsStore::SaveNumberSetting(SettingsNames::kAppOstrel, ViewerTexts::kWindowSection,
                                     SettingsNames::kKeyWindowState, 1);

    // The family's window, where they asked for the mail.
    QProcess opener;
    opener.setProcessEnvironment(display.display().environment());
    opener.start(QStringLiteral("xmessage"), {QStringLiteral("-geometry"), QStringLiteral("280x420+0+0"),
                                              QStringLiteral("-title"), QStringLiteral("mailbox"),
                                              QStringLiteral("The window the mail was asked for in")});
    ASSERT_TRUE(opener.waitForStarted(10000));
    const xcb_window_t mailbox = display.waitFor(QStringLiteral("mailbox"));
    ASSERT_NE(mailbox, 0u);
    ASSERT_TRUE(screen.activate(mailbox));

    kivotest::MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    viewertest::MailParts parts;
    parts.attachments = {{"shiori.pdf", "1"}, {"chizu.png", "2"}, {"mochimono.txt", "3"}};
    const QString path = viewertest::StoreMail(QStringLiteral("be51de"), parts);
    ASSERT_FALSE(path.isEmpty());
    kivotest::StationProcess viewer;
    const xcb_window_t window = ShowInViewer(display, main, viewer, path, parts.subject);
    ASSERT_NE(window, 0u) << "no mail window shown; the screen has: " << display.titles();
    const QRect place = screen.shownPlace(window);
    ASSERT_FALSE(place.isEmpty()) << "the mail window is not drawn";
    display.shot(0, QStringLiteral("viewer-beside-its-opener.png"));
    EXPECT_FALSE(place.intersects(screen.place(mailbox))) << "the mail window covers the window it was asked in";
    EXPECT_TRUE(screen.whole().contains(place)) << place.x() << "," << place.y() << " " << place.width() << "x"
                                                << place.height();

    // The dialog opens in Downloads.
    ASSERT_TRUE(SaveTextAsOffered(display, window));
    EXPECT_TRUE(EventWait::until([&] { return QFileInfo(downloads + parts.subject + QStringLiteral(".txt")).size() > 0; },
                                 20000))
        << "not saved in Downloads: " << QDir(downloads).entryList().join(u' ').toStdString();
    kivotest::CompanionScreen::EndsCleanlyOnQ(main, viewer, SlotMailH, display.titles());
    opener.kill();
    opener.waitForFinished(3000);
}

// Two mail windows tiled through ｳｨﾝﾄﾞｳ(&W) → 再配置(&R) as a user types it:
// side by side, each with its frame inside its half of the screen.
TEST(ViewerOnADisplay, TilingPutsEachWindowWithItsFrameInItsCell) {
    if (const QString missing = kivotest::CompanionScreen::Missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    kivotest::CompanionScreen display;
    ASSERT_TRUE(display.ready());
    kivotest::XScreen& screen = display.screen();
    kivotest::MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    viewertest::MailParts first;
    first.subject = QStringLiteral("遠足の持ち物");
    viewertest::MailParts second;
    second.subject = QStringLiteral("運動会の時間割");
    const QString firstPath = viewertest::StoreMail(QStringLiteral("711e01"), first);
    const QString secondPath = viewertest::StoreMail(QStringLiteral("711e02"), second);
    ASSERT_FALSE(firstPath.isEmpty() || secondPath.isEmpty());
    kivotest::StationProcess viewer;
    const xcb_window_t a = ShowInViewer(display, main, viewer, firstPath, first.subject);
    ASSERT_NE(a, 0u) << "no first window; the screen has: " << display.titles();
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, viewertest::MailLine(secondPath), SlotMailH));
    const xcb_window_t b = display.waitFor(second.subject);
    ASSERT_NE(b, 0u) << "no second window; the screen has: " << display.titles();

    const xcb_window_t menu = screen.openMenu(a, XK_w, {XK_Alt_L});
    ASSERT_NE(menu, 0u) << "the window menu did not open";
    ASSERT_TRUE(screen.menuKey(menu, XK_r));
    const QRect whole = screen.whole();
    const QRect left(whole.left(), whole.top(), whole.width() / 2, whole.height());
    const QRect right = left.translated(left.width(), 0);
    const bool tiled = EventWait::until([&] { return screen.frame(a) == left && screen.frame(b) == right; }, 10000);
    display.shot(0, QStringLiteral("viewer-tiled.png"));
    EXPECT_TRUE(tiled) << "frames " << screen.frame(a).x() << "," << screen.frame(a).width() << " and "
                       << screen.frame(b).x() << "," << screen.frame(b).width();
    kivotest::CompanionScreen::EndsCleanlyOnQ(main, viewer, SlotMailH, display.titles());
}

// A mail of one long line (a page pasted without its line ends): a text
// mail of half a megabyte and of two megabytes, and an HTML mail whose page
// is one line of half a megabyte, shown in the text view. The window shows
// the mail, its view drawn; ファイルとして保存 writes the line whole (no line
// end where the view parted it); "Q" ends the viewer.
TEST(ViewerLongLine, AMailOfOneLongLineShowsAndQEndsTheViewer) {
    if (const QString missing = kivotest::CompanionScreen::Missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    kivotest::CompanionScreen display;
    ASSERT_TRUE(display.ready());
    QTemporaryDir saveFolder;
    SettingsStore::SaveSetting(ViewerTexts::kApp, ViewerTexts::kShellSection, ViewerTexts::kKeyAttachFolder,
                               saveFolder.path());
    struct Case {
        const char* subject;
        qint64 lineBytes;
        bool page;
    };
    const Case cases[] = {
        {"one line of 512 KiB", qint64(512) << 10, false},
        {"one line of 2 MiB", qint64(2) << 20, false},
        {"a page of one 512 KiB line", qint64(512) << 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject);
        kivotest::MainSide main;
        ASSERT_TRUE(main.holdsSlot());
        const QString subject = QString::fromLatin1(c.subject);
        const QString name = QStringLiteral("1119%1").arg(&c - cases);
        QString path;
        if (c.page) {
            viewertest::MailParts parts;
            parts.subject = subject;
            parts.text.clear();
            QString line;
            while (2 * line.size() < c.lineBytes) line += QStringLiteral("春の遠足は四月十日です。お弁当と水筒を忘れずに。");
            parts.html = QStringLiteral("<html><body><p>%1</p></body></html>").arg(line);
            path = viewertest::StoreMail(name, parts);
        } else {
            QDir().mkpath(ProgramFolder() + QStringLiteral("受信"));
            path = ProgramFolder() + QStringLiteral("受信/") + name;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_GT(file.write(viewertest::OneLineMail(c.lineBytes, c.subject)), 0);
        }
        ASSERT_FALSE(path.isEmpty());
        kivotest::StationProcess viewer;
        const xcb_window_t window = ShowInViewer(display, main, viewer, path, subject);
        ASSERT_NE(window, 0u) << "the mail is not shown; the screen has: " << display.titles();
        const QImage shown = kivotest::SettledShot(display.display().name(), window,
                                                   [](const QImage& shot) { return kivotest::ShotColours(shot) > 2; });
        display.shot(window, QStringLiteral("viewer-long-line-%1.png").arg(&c - cases));
        ASSERT_FALSE(shown.isNull()) << "the mail window is not drawn";
        const QString saved = saveFolder.filePath(subject + QStringLiteral(".txt"));
        ASSERT_TRUE(SaveTextAsOffered(display, window));
        ASSERT_TRUE(EventWait::until([&] { return QFileInfo(saved).size() > 0; }, 20000)) << "nothing saved";
        QFile file(saved);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = Cp932::decode(file.readAll()).trimmed();
        EXPECT_GT(text.size(), c.lineBytes / 2 - 100);
        EXPECT_FALSE(text.contains(QLatin1Char('\n'))) << "the line was saved parted";
        EXPECT_TRUE(text.endsWith(QStringLiteral("忘れずに。")));
        kivotest::CompanionScreen::EndsCleanlyOnQ(main, viewer, SlotMailH, display.titles());
        if (HasFatalFailure()) return;
        QFile::remove(path);
    }
}

// Small pages that ask the browser to draw without end (no script):
// ﾌｧｲﾙ → HTML表示 shows each standing still, or the browser is stopped
// drawing it and the text view comes back, its first line saying why
// (ファイルとして保存 writes what the view holds); the viewer with its
// engine stays within a few hundred megabytes.
TEST(ViewerOnADisplay, APageThatDrawsWithoutEndStandsStillOrIsShownAsText) {
    if (const QString missing = kivotest::CompanionScreen::Missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    namespace Pages = kivotest::DrawingPages;
    int number = 0;
    for (const Pages::Case& c : Pages::Cases()) {
        SCOPED_TRACE(c.name);
        kivotest::CompanionScreen display;
        ASSERT_TRUE(display.ready());
        kivotest::MainSide main;
        ASSERT_TRUE(main.holdsSlot());
        viewertest::MailParts parts;
        parts.content = Pages::MailContent(c, parts.text.toUtf8());
        const QString mail = QStringLiteral("7ea%1").arg(number++);
        const QString path = viewertest::StoreMail(mail, parts);
        ASSERT_FALSE(path.isEmpty());
        QTemporaryDir saveFolder;
        SettingsStore::SaveSetting(ViewerTexts::kApp, ViewerTexts::kShellSection, ViewerTexts::kKeyAttachFolder,
                                   saveFolder.path());

        kivotest::PageNavigations navigations;
        kivotest::StationProcess viewer;
        const xcb_window_t window = ShowInViewer(display, main, viewer, path, parts.subject);
        ASSERT_NE(window, 0u) << "no mail window; the screen has: " << display.titles();
        kivotest::XScreen& screen = display.screen();
        ASSERT_TRUE(ShowHtmlAttached(screen, window, mail, navigations));
        if (c.outcome == Pages::Outcome::Still) {
            EXPECT_TRUE(Pages::StandsStillAndRests(navigations, viewer.processId()));
        } else {
            ASSERT_TRUE(navigations.waitForEnd(Pages::kOutcomeWaitMs)) << "the page was not stopped";
            const xcb_window_t shown = screen.find(parts.subject);
            ASSERT_TRUE(SaveTextAsOffered(display, shown));
            const QString saved = QDir(saveFolder.path()).filePath(parts.subject + QStringLiteral(".txt"));
            ASSERT_TRUE(EventWait::until([&] { return QFileInfo(saved).size() > 0; }, 20000)) << "nothing saved";
            QFile file(saved);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QString text = Cp932::decode(file.readAll());
            EXPECT_TRUE(Pages::SaysWhyStopped(text)) << text.left(200).toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("遠足は四月十日です。"))) << text.left(200).toStdString();
        }
        display.shot(screen.find(parts.subject), QStringLiteral("viewer-drawing-page-%1.png").arg(number));
        EXPECT_LT(kivotest::ProcessTreeProportionalMiB(viewer.processId()), Pages::kMostProgramMiB);
        kivotest::CompanionScreen::EndsCleanlyOnQ(main, viewer, SlotMailH, display.titles());
    }
}

}  // namespace
