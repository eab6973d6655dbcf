// The real pop-up asks the main program for a mail (which marks it read)
// only when the family clicks its row: bringing the window forward through
// the window manager or a click on its title bar asks for nothing. The mail
// asked for shows in the quick view, its page loaded once.
#include "foundation/channel/qor_module.h"
#include "foundation/files/program_folder.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/truth.h"
#include "foundation/tables/table_registry.h"
#include "maillib/mime/attachments.h"
#include "maillib/mime/display_files.h"
#include "maillib/mime/given_page.h"
#include "platform/cp932.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/popup/fixtures/popup_lists.h"
#include "tests/support/companion_screen.h"
#include "tests/support/drawing_pages.h"
#include "tests/support/page_navigations.h"
#include "tests/support/process_tree_cpu.h"
#include "tests/support/peak_memory.h"
#include "tests/support/self_loading_pages.h"
#include "tests/support/shot_changes.h"
#include "tests/support/station_process.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QUrl>

#include <X11/keysym.h>

namespace {

QStringList Requests(const kivotest::MainSide& main) {
    return main.lines[SlotPopUp].filter(QStringLiteral("Command\tREQ\t"));
}

const QString kFirstTitle = QStringLiteral("運動会の写真");
const QString kSecondTitle = QStringLiteral("今晩の夕食について相談です");

// The real pop-up started on the display with two mails, prefix + "1" (the
// newest, first in the list) and prefix + "2", shown as HTML at once where
// autoHtml is "1"; its window, 0 when it did not come.
xcb_window_t ShowTwoMails(kivotest::CompanionScreen& display, kivotest::MainSide& main, kivotest::StationProcess& popUp,
                          const QString& prefix, const QString& autoHtml = QString()) {
    const QString list = TableFileName(0);
    popuptest::MailLine first{prefix + u'1', kFirstTitle, QStringLiteral("2026/12/14 19:30:00"),
                              QStringLiteral("\"佐藤 次郎\" <jiro@example.jp>"), QStringLiteral("taro@example.jp")};
    popuptest::MailLine second{prefix + u'2', kSecondTitle, QStringLiteral("2026/12/14 18:05:00"),
                               QStringLiteral("\"山田 花子\" <hanako@example.jp>"), QStringLiteral("taro@example.jp")};
    first.autoHtml = second.autoHtml = autoHtml;
    if (!kivotest::CompanionScreen::Start(main, popUp, QStringLiteral("QOR_POPUP"), SlotPopUp) ||
        !popuptest::WriteMailList(list, {first, second}) ||
        !QOR_Module::ChannelDataSet(SlotMain, popuptest::PopUpLine(list, 0), SlotPopUp))
        return 0;
    return display.waitFor(QStringLiteral("受信メール表示[2件]"));
}

TEST(PopUpOnADisplay, OnlyAClickOnARowAsksForAMail) {
    if (const QString missing = kivotest::CompanionScreen::Missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    kivotest::CompanionScreen display;
    ASSERT_TRUE(display.ready());
    kivotest::XScreen& screen = display.screen();
    kivotest::MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    kivotest::StationProcess popUp;
    const xcb_window_t window = ShowTwoMails(display, main, popUp, QStringLiteral("c"));
    ASSERT_NE(window, 0u) << "no pop-up; the screen has: " << display.titles();
    const QRect place = screen.shownPlace(window);
    ASSERT_FALSE(place.isEmpty()) << "the pop-up is not drawn";

    // Brought forward as a task switch does, then a click on the title bar.
    ASSERT_TRUE(screen.activate(window));
    EventWait::pumpFor(1500);
    screen.click(QPoint(place.center().x(), place.top() - 8));
    EventWait::pumpFor(1500);
    EXPECT_TRUE(Requests(main).isEmpty()) << "asked without a click on a row: " << Requests(main).join(" | ").toStdString();

    // The newest mail's row, the first: a click asks for it.
    screen.click(place.topLeft() + QPoint(120, 60));
    ASSERT_TRUE(EventWait::until([&] { return !Requests(main).isEmpty(); }, 10000)) << "a click asked for nothing";
    EXPECT_EQ(Requests(main), QStringList{QStringLiteral("Command\tREQ\tc1\tSetDate")});
    kivotest::CompanionScreen::EndsCleanlyOnQ(main, popUp, SlotPopUp, display.titles());
}

// The main program's answer to a request: the mail's text file is written
// and named, and the quick view shows it.
void Answer(const QString& msid, const QString& title) {
    QDir().mkpath(WorkFolder());
    QFile text(WorkFolder() + msid + QStringLiteral(".txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(Cp932::encode(title + QStringLiteral("の本文です。\r\n")));
    text.close();
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, "All\tSet\t" + msid + "\tDigest\t" + text.fileName() + "\t" + title,
                                           SlotPopUp));
}

// The quick view opens beside the pop-up, not under it; minimised, it comes
// back when the family asks for a mail, another or the same one again.
TEST(PopUpOnADisplay, TheQuickViewOpensBesideThePopUpAndComesBackWhenAskedFor) {
    if (const QString missing = kivotest::CompanionScreen::Missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    kivotest::CompanionScreen display;
    ASSERT_TRUE(display.ready());
    kivotest::XScreen& screen = display.screen();
    kivotest::MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    kivotest::StationProcess popUp;
    const xcb_window_t window = ShowTwoMails(display, main, popUp, QStringLiteral("d"));
    ASSERT_NE(window, 0u) << "no pop-up; the screen has: " << display.titles();
    const QString& first = kFirstTitle;
    const QString& second = kSecondTitle;
    const QRect place = screen.shownPlace(window);
    ASSERT_FALSE(place.isEmpty()) << "the pop-up is not drawn";
    const auto asked = [&](const char* msid) {
        return main.count(SlotPopUp, QStringLiteral("Command\tREQ\t%1\tSetDate").arg(QLatin1String(msid)));
    };

    // The first row.
    const QPoint firstRow = place.topLeft() + QPoint(120, 60);
    screen.click(firstRow);
    ASSERT_TRUE(EventWait::until([&] { return asked("d1") == 1; }, 10000)) << main.lines[SlotPopUp].join(" | ").toStdString();
    Answer(QStringLiteral("d1"), first);
    xcb_window_t quick = display.waitFor(u'[' + first + u']');
    ASSERT_NE(quick, 0u) << "no quick view; the screen has: " << display.titles();
    const QRect quickPlace = screen.shownPlace(quick);
    ASSERT_FALSE(quickPlace.isEmpty()) << "the quick view is not drawn";
    display.shot(0, QStringLiteral("popup-quick-view-beside.png"));
    EXPECT_FALSE(quickPlace.intersects(screen.place(window))) << "the quick view lies under the pop-up";
    EXPECT_TRUE(screen.whole().contains(quickPlace));

    // Minimised, then another mail asked for with the keys.
    ASSERT_TRUE(screen.iconify(quick));
    ASSERT_TRUE(screen.activate(window));
    ASSERT_TRUE(screen.key(XK_Down));
    ASSERT_TRUE(EventWait::until([&] { return asked("d2") == 1; }, 10000)) << main.lines[SlotPopUp].join(" | ").toStdString();
    Answer(QStringLiteral("d2"), second);
    EXPECT_NE(display.waitFor(u'[' + second + u']', 15000), 0u) << "the quick view stays minimised";

    // Minimised again; the mail it shows asked for again by a click.
    ASSERT_TRUE(screen.activate(window));
    ASSERT_TRUE(screen.key(XK_Up));
    ASSERT_TRUE(EventWait::until([&] { return asked("d1") == 2; }, 10000));
    Answer(QStringLiteral("d1"), first);
    ASSERT_NE(quick = display.waitFor(u'[' + first + u']', 15000), 0u);
    ASSERT_TRUE(screen.iconify(quick));
    screen.click(firstRow);
    EXPECT_NE(display.waitFor(u'[' + first + u']', 15000), 0u) << "the quick view stays minimised";
    EXPECT_EQ(asked("d1"), 2) << "the mail shown is not asked for again";
    kivotest::CompanionScreen::EndsCleanlyOnQ(main, popUp, SlotPopUp, display.titles());
}

// The display files of a mail stored as msid, its content from its
// Content-Type on, as the main program writes them: "WORK/" + msid + ".html"
// holds its page, its parts are in the work folder.
::testing::AssertionResult WriteMailAndDisplayFiles(const QString& msid, const QByteArray& content) {
    QDir().mkpath(ProgramFolder() + QStringLiteral("受信"));
    QFile file(ProgramFolder() + QStringLiteral("受信/") + msid);
    if (!file.open(QIODevice::WriteOnly)) return ::testing::AssertionFailure() << "no mail written";
    file.write("From: jiro@example.jp\r\nSubject: page\r\nMIME-Version: 1.0\r\n" + content);
    file.close();
    Table parts;
    AllDEF::SetTableColumns(TableKinds::kMailPart, parts);
    MailEasyOutModule::MailViewRecord view;
    view.SrcFile = file.fileName();
    view.NoUI = -1;
    view.TmpList = &parts;
    CompanionRecord record;
    if (MailEasyOutModule::MailFileOpen(view, record) != -1 || view.HtmlFile != WorkFolder() + msid + QStringLiteral(".html"))
        return ::testing::AssertionFailure() << "no display files made";
    // The page's parts, as the main program puts them out when the page is asked for.
    QString unused;
    if (MailEasyOutModule::HtmlCidLinkChg(view.HtmlFile, parts, unused) != kTrue)
        return ::testing::AssertionFailure() << "the page's parts are not put out";
    return ::testing::AssertionSuccess();
}

// The same for an HTML mail of the page alone.
::testing::AssertionResult WriteDisplayFiles(const QString& msid, const QByteArray& page) {
    return WriteMailAndDisplayFiles(msid, "Content-Type: text/html; charset=UTF-8\r\n\r\n" + page);
}

// ShowTwoMails, then a click on the first row, answered as the main program
// answers: its quick view in *quick.
::testing::AssertionResult ShowFirstMail(kivotest::CompanionScreen& display, kivotest::MainSide& main,
                                         kivotest::StationProcess& popUp, const QString& prefix, xcb_window_t& quick) {
    const xcb_window_t window = ShowTwoMails(display, main, popUp, prefix);
    if (window == 0) return ::testing::AssertionFailure() << "no pop-up; the screen has: " << display.titles();
    const QRect place = display.screen().shownPlace(window);
    if (place.isEmpty()) return ::testing::AssertionFailure() << "the pop-up is not drawn";
    display.screen().click(place.topLeft() + QPoint(120, 60));
    const QString msid = prefix + u'1';
    if (!EventWait::until([&] { return main.count(SlotPopUp, "Command\tREQ\t" + msid + "\tSetDate") == 1; }, 10000))
        return ::testing::AssertionFailure() << "the click asked for nothing";
    Answer(msid, kFirstTitle);
    quick = display.waitFor(u'[' + kFirstTitle + u']');
    if (quick == 0) return ::testing::AssertionFailure() << "no quick view; the screen has: " << display.titles();
    return ::testing::AssertionSuccess();
}

// A mail whose page asks to be loaded again at once, by itself and through
// frames of every kind, switched to HTML in the quick view (its page made as
// the main program makes it): once its frames stand, none of them loads
// again while it stays shown.
TEST(PopUpOnADisplay, AQuickViewPageThatRefreshesItselfIsLoadedOnce) {
    if (const QString missing = kivotest::CompanionScreen::Missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    namespace Pages = kivotest::SelfLoadingPages;
    kivotest::CompanionScreen display;
    ASSERT_TRUE(display.ready());
    kivotest::XScreen& screen = display.screen();
    kivotest::MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    ASSERT_TRUE(WriteDisplayFiles(QStringLiteral("e1"), Pages::AllKinds().toUtf8()));

    kivotest::PageNavigations navigations;
    kivotest::StationProcess popUp;
    xcb_window_t quick = 0;
    ASSERT_TRUE(ShowFirstMail(display, main, popUp, QStringLiteral("e"), quick));
    // ﾒｰﾙ操作(&S), then the next entry of the menu bar: HTML表示.
    const xcb_window_t menu = screen.openMenu(quick, XK_s, {XK_Alt_L});
    ASSERT_NE(menu, 0u) << "the mail menu did not open";
    ASSERT_TRUE(screen.menuBarKey(menu, quick, XK_Right)) << "HTML表示 did not become current";
    ASSERT_TRUE(screen.key(XK_Return));
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotPopUp, QStringLiteral("Command\tREQ\te1\tHTML")) == 1; },
                                 15000))
        << "the quick view did not ask for the page: " << main.lines[SlotPopUp].join(" | ").toStdString();
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, QStringLiteral("All\tSet\te1\tHTML"), SlotPopUp));

    const QString page =
        QUrl::fromLocalFile(MailEasyOutModule::GivenPageFile(WorkFolder() + QStringLiteral("e1.html"))).toString();
    ASSERT_TRUE(navigations.attach([&](const QString& url) { return url == page; }, 60000))
        << navigations.error().toStdString();
    ASSERT_TRUE(navigations.waitForFrames(Pages::AllKindsFrames(page), 60000))
        << "the page's frames do not stand as written: " << navigations.lastFrames().toStdString();
    const double cpuBefore = kivotest::ProcessTreeCpuSeconds(popUp.processId());
    const int commits = navigations.commitsOnceShown(Pages::AllKindsFrames(page));
    const double busy = kivotest::ProcessTreeCpuSeconds(popUp.processId()) - cpuBefore;
    display.shot(0, QStringLiteral("popup-quick-view-refreshing-page.png"));
    ASSERT_GE(commits, 0) << "the page's frames do not stand as written: " << navigations.lastFrames().toStdString();
    EXPECT_EQ(commits, 0) << "the page loads itself again and again: " << navigations.lastFrames().toStdString();
    EXPECT_LT(busy, kivotest::kStillPageCpuSeconds) << "the pop-up and its browser were busy while the page stood";
    kivotest::CompanionScreen::EndsCleanlyOnQ(main, popUp, SlotPopUp, display.titles());
}

// A mail whose page is too long for the HTML view (a red page of 0.8 MB),
// switched to HTML in the quick view: the page is not asked for, and the
// text stays in front with a first line that says why.
TEST(PopUpOnADisplay, AQuickViewPageTooLongForTheHtmlViewIsShownAsText) {
    if (const QString missing = kivotest::CompanionScreen::Missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    kivotest::CompanionScreen display;
    ASSERT_TRUE(display.ready());
    kivotest::XScreen& screen = display.screen();
    kivotest::MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    QByteArray lines;
    for (int line = 0; lines.size() <= (qsizetype(3) << 18); ++line)
        lines += "line " + QByteArray::number(line) + " of the monthly news\n";
    ASSERT_TRUE(WriteDisplayFiles(QStringLiteral("f1"),
                                  "<html><body style=\"background:#ff0000\"><pre>" + lines + "</pre></body></html>"));

    kivotest::StationProcess popUp;
    xcb_window_t quick = 0;
    ASSERT_TRUE(ShowFirstMail(display, main, popUp, QStringLiteral("f"), quick));
    const QString name = display.display().name();
    const QImage before =
        kivotest::SettledShot(name, quick, [](const QImage& shot) { return kivotest::ShotColours(shot) > 2; });
    ASSERT_FALSE(before.isNull()) << "the quick view is not drawn";
    // ﾒｰﾙ操作(&S), then the next entry of the menu bar: HTML表示.
    const xcb_window_t menu = screen.openMenu(quick, XK_s, {XK_Alt_L});
    ASSERT_NE(menu, 0u) << "the mail menu did not open";
    const QRect menuArea = screen.place(menu).translated(-screen.place(quick).topLeft());
    ASSERT_TRUE(screen.menuBarKey(menu, quick, XK_Right)) << "HTML表示 did not become current";
    ASSERT_TRUE(screen.key(XK_Return));
    // The text takes its first line: the quick view changes beyond where the menu was.
    const QImage after = kivotest::SettledShot(name, quick, [&](const QImage& shot) {
        return !screen.popups().contains(menu) && kivotest::Without(shot, menuArea) != kivotest::Without(before, menuArea);
    });
    display.shot(0, QStringLiteral("popup-quick-view-page-too-long.png"));
    ASSERT_FALSE(after.isNull()) << "the quick view did not change";
    EXPECT_EQ(main.count(SlotPopUp, QStringLiteral("Command\tREQ\tf1\tHTML")), 0) << "the page was asked for";
    EXPECT_LT(kivotest::PixelsNear(after, Qt::red), 100) << "the page is drawn";
    kivotest::CompanionScreen::EndsCleanlyOnQ(main, popUp, SlotPopUp, display.titles());
}

// Small pages that ask the browser to draw without end (no script), each
// switched to HTML in the quick view: shown standing still, or the browser
// stopped drawing it (the text comes back in front, saying why); the pop-up
// with its engine stays within a few hundred megabytes.
TEST(PopUpOnADisplay, AQuickViewPageThatDrawsWithoutEndStandsStillOrIsStopped) {
    if (const QString missing = kivotest::CompanionScreen::Missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    namespace Pages = kivotest::DrawingPages;
    int number = 0;
    for (const Pages::Case& c : Pages::Cases()) {
        SCOPED_TRACE(c.name);
        kivotest::CompanionScreen display;
        ASSERT_TRUE(display.ready());
        kivotest::XScreen& screen = display.screen();
        kivotest::MainSide main;
        ASSERT_TRUE(main.holdsSlot());
        const QString prefix = QStringLiteral("d%1").arg(number++);
        const QString msid = prefix + QStringLiteral("1");
        ASSERT_TRUE(WriteMailAndDisplayFiles(msid, Pages::MailContent(c)));

        kivotest::PageNavigations navigations;
        kivotest::StationProcess popUp;
        xcb_window_t quick = 0;
        ASSERT_TRUE(ShowFirstMail(display, main, popUp, prefix, quick));
        // ﾒｰﾙ操作(&S), then the next entry of the menu bar: HTML表示.
        const xcb_window_t menu = screen.openMenu(quick, XK_s, {XK_Alt_L});
        ASSERT_NE(menu, 0u) << "the mail menu did not open";
        ASSERT_TRUE(screen.menuBarKey(menu, quick, XK_Right)) << "HTML表示 did not become current";
        ASSERT_TRUE(screen.key(XK_Return));
        const QString asked = QStringLiteral("Command\tREQ\t%1\tHTML").arg(msid);
        ASSERT_TRUE(EventWait::until([&] { return main.count(SlotPopUp, asked) == 1; }, kivotest::kRoadWaitMs))
            << "the quick view did not ask for the page: " << main.lines[SlotPopUp].join(" | ").toStdString();
        ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, QStringLiteral("All\tSet\t%1\tHTML").arg(msid), SlotPopUp));

        const QString page =
            QUrl::fromLocalFile(MailEasyOutModule::GivenPageFile(WorkFolder() + msid + QStringLiteral(".html")))
                .toString();
        ASSERT_TRUE(navigations.attach([&](const QString& url) { return url == page; }, 60000))
            << navigations.error().toStdString();
        if (c.outcome == Pages::Outcome::Still) {
            EXPECT_TRUE(Pages::StandsStillAndRests(navigations, popUp.processId()));
        } else
            EXPECT_TRUE(navigations.waitForEnd(Pages::kOutcomeWaitMs)) << "the page was not stopped";
        display.shot(0, QStringLiteral("popup-quick-view-drawing-page-%1.png").arg(number));
        EXPECT_LT(kivotest::ProcessTreeProportionalMiB(popUp.processId()), Pages::kMostProgramMiB);
        kivotest::CompanionScreen::EndsCleanlyOnQ(main, popUp, SlotPopUp, display.titles());
    }
}

}  // namespace
