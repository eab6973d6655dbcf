// The windows and dialogs a family asks for while the always-on-top new-mail
// pop-up is shown at its usual place (the top left), with the real KivoMail
// and the real pop-up, viewer and composer it starts: each comes in front of
// the pop-up or opens clear of it, the modal user dialog too, and a list
// that arrives brings the pop-up in front again; a menu leaves its window
// in front. The stacking is the window
// manager's, as the X server holds it.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "platform/event_wait.h"
#include "tests/proxy/kivomail_station.h"
#include "tests/proxy/receive_box_rows.h"
#include "tests/support/companion_screen.h"
#include "tests/support/station_process.h"
#include "tests/support/stored_place.h"

#include <X11/keysym.h>

#include <QElapsedTimer>
#include <QScopeGuard>

#include <functional>

namespace {

namespace S = ProxySettings;

const QString kReceivedListCaption = QStringLiteral("受信メール表示[");
const QString kFiledListCaption = QStringLiteral("受信済メール表示[");
// How long a window manager is given to act on what a program asked just
// before, where nothing shows that it has.
constexpr int kSettleMs = 1000;
const QString kMailboxWindowCaption = QStringLiteral("詳細表示");

class WindowsOverThePopUp : public kivotest::KivoMailStation {
protected:
    void SetUp() override {
        // Asked before the station's PATH, which holds no desktop tools.
        if (!kivotest::XvfbDisplay::Installed() || !kivotest::XvfbDisplay::WindowManagerInstalled())
            GTEST_SKIP() << "Xvfb or openbox is not installed";
        KivoMailStation::SetUp();
    }
};

TEST_F(WindowsOverThePopUp, EveryWindowAskedForIsSeenInFrontOfThePopUp) {
    kivotest::CompanionScreen desk;
    ASSERT_TRUE(desk.ready());
    kivotest::XScreen& screen = desk.screen();
    ASSERT_TRUE(kivotest::FillReceiveBox(folder, 2, QStringLiteral("front")));
    Save(S::kMailboxShown, QStringLiteral("1"));
    Save(S::kPopUpMode, QStringLiteral("1"));
    // The read mail goes to 受信済 at the start.
    Save(S::kUnreadRule, QStringLiteral("10"));
    // The viewer and the composer last closed at the pop-up's corner.
    kivotest::StoreWindowPlace(QStringLiteral("MailForm"), QRect(0, 0, 560, 420));
    kivotest::StoreWindowPlace(QStringLiteral("MailSendFrm"), QRect(0, 0, 600, 480));

    kivotest::StationProcess station;
    const auto ending = qScopeGuard([&] { kivotest::EndStationAndEngine(station); });
    station.keepStandardError();
    ASSERT_TRUE(station.start(QStringLiteral("KivoMail")));
    const xcb_window_t mailbox = desk.waitFor(kMailboxWindowCaption, kivotest::kRoadWaitMs);
    ASSERT_NE(mailbox, 0u) << "no mailbox window; the screen has: " << desk.titles() << "\n"
                           << station.standardError().toStdString();
    ASSERT_FALSE(screen.shownPlace(mailbox).isEmpty()) << "the mailbox window is not drawn";

    // A list arrives, 受信 and 受信済 in turn (the tray's 受信ﾒｰﾙ表示 and
    // 受信済ﾒｰﾙ表示, here the pet's request): the pop-up has shown it, and
    // come forward, once its caption names it.
    xcb_window_t popUp = 0;
    int listKind = 1;
    const auto listArrives = [&] {
        listKind = 1 - listKind;
        QOR_Module::ChannelDataSet(SlotWandrel, QStringLiteral("Wandrel\tPOPUPREQ\t%1").arg(listKind), SlotMain);
        popUp = desk.waitFor(listKind == 0 ? kReceivedListCaption : kFiledListCaption, kivotest::kRoadWaitMs);
        return popUp != 0 && !screen.shownPlace(popUp).isEmpty();
    };
    // It comes in front of the window in use (the mailbox window), as it
    // does for new mail.
    // The station may still be choosing the mailbox window for a step
    // before (it is activated again as a dialog closes) when the list
    // comes: the next list brings the pop-up forward again.
    const auto popUpInFront = [&] {
        QElapsedTimer sinceList;
        sinceList.start();
        return EventWait::until(
            [&] {
                if (screen.stackedAbove(popUp, mailbox)) return true;
                if (sinceList.elapsed() > 5000) {
                    sinceList.restart();
                    listArrives();
                }
                return false;
            },
            kivotest::kRoadWaitMs);
    };
    ASSERT_TRUE(listArrives()) << "no pop-up; the screen has: " << desk.titles();
    ASSERT_TRUE(popUpInFront());
    const QRect popUpFrame = screen.frame(popUp);
    const auto whollySeen = [&](xcb_window_t asked) {
        return !screen.frame(asked).intersects(popUpFrame) || screen.stackedAbove(asked, popUp);
    };

    // The mailbox window chosen stands in the layer kept on top, in front of
    // the pop-up: a menu of its own keeps it there while the menu is open
    // (where the two stand in the layer a list's pop-up still on its way
    // may change).
    ASSERT_TRUE(EventWait::until(
        [&] { return screen.activate(mailbox) && EventWait::until([&] { return whollySeen(mailbox); }, 2000); },
        kivotest::kRoadWaitMs))
        << "the mailbox window chosen stays under the pop-up";
    ASSERT_TRUE(screen.keptAbove(mailbox));
    ASSERT_NE(screen.openMenu(mailbox, XK_f, {XK_Alt_L}), 0u) << "the file menu did not open";
    EventWait::pumpFor(kSettleMs);
    EXPECT_TRUE(screen.keptAbove(mailbox)) << "the menu dropped its window from the layer kept on top";
    desk.shot(0, QStringLiteral("menu-over-popup.png"));
    ASSERT_TRUE(screen.key(XK_Escape));

    // ﾌｧｲﾙ(&F) and an entry by its letter: a letter two entries share only
    // marks the first, which the Return key then takes.
    const auto fileMenu = [&](quint32 entry) {
        const xcb_window_t menu = screen.openMenu(mailbox, XK_f, {XK_Alt_L});
        if (menu == 0 || !screen.menuKey(menu, entry)) return false;
        return !screen.popups().contains(menu) || screen.key(XK_Return);
    };
    // The mailbox window's first row (受信, shown at the start), right of
    // the pop-up: a click shows it in the window's text pane, then a double
    // click opens it, given again while the station's other work held the
    // first one off (the viewer has not started).
    const auto openByDoubleClick = [&] {
        const QPoint origin = screen.place(mailbox).topLeft();
        const QRect textPane(origin + QPoint(250, 330), QSize(500, 200));
        const QImage before = screen.pixels(textPane);
        const QPoint row = origin + QPoint(620, 77);
        screen.click(row);
        if (!screen.waitForChange(textPane, before)) return false;
        return EventWait::until(
            [&] {
                screen.click(row);
                screen.click(row);
                return EventWait::until([] { return KivoMapActiveChk(SlotMailH) != 0; }, 10000);
            },
            kivotest::kRoadWaitMs);
    };
    struct Case {
        const char* name;
        std::function<bool()> ask;
        QString title;
        // The key that closes it again, 0 when it stays.
        quint32 close;
        bool modal = false;
        // Asked again each second until it is seen, as a family clicks
        // again: the pop-up's own coming forward for the list, on its way
        // while the station is busy, may land after the window was chosen.
        bool askedAgain = false;
    };
    const Case cases[] = {
        {"the mailbox window chosen", [&] { return screen.activate(mailbox); }, kMailboxWindowCaption, 0, false, true},
        {"ﾌｧｲﾙ → 設定", [&] { return fileMenu(XK_m); }, QStringLiteral("メールチェック設定"), XK_Escape},
        {"ﾌｧｲﾙ → ｱｶｳﾝﾄ新規登録", [&] { return fileMenu(XK_a); }, QStringLiteral("アカウント新規登録画面"), XK_Escape},
        {"ﾌｧｲﾙ → ﾕｰｻﾞｰ新規登録, modal", [&] { return fileMenu(XK_u); }, QStringLiteral("ユーザー新規登録画面"),
         XK_Escape, true},
        {"a mail opened by a double click", openByDoubleClick, QStringLiteral("mail 2"), 0},
        {"ﾌｧｲﾙ → 新規メール作成", [&] { return fileMenu(XK_n); }, QStringLiteral("新規作成"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(listArrives()) << "the screen has: " << desk.titles();
        EXPECT_TRUE(popUpInFront()) << "the pop-up stays behind the mailbox window";
        ASSERT_TRUE(c.ask());
        const xcb_window_t asked = desk.waitFor(c.title, kivotest::kRoadWaitMs);
        ASSERT_NE(asked, 0u) << "it did not open; the screen has: " << desk.titles() << "\n"
                             << station.standardError().toStdString();
        ASSERT_FALSE(screen.shownPlace(asked).isEmpty()) << "it is not drawn";
        QElapsedTimer sinceAsked;
        sinceAsked.start();
        // A window asked for from the mailbox window comes in front of it
        // as it shows, whatever the family clicks next.
        if (asked != mailbox && screen.frame(asked).intersects(screen.frame(mailbox))) {
            EXPECT_TRUE(EventWait::until([&] { return screen.stackedAbove(asked, mailbox); }, kivotest::kRoadWaitMs))
                << "behind the window it was asked from";
        }
        EXPECT_TRUE(EventWait::until(
            [&] {
                if (whollySeen(asked)) return true;
                if (c.askedAgain && sinceAsked.elapsed() > 1000) {
                    sinceAsked.restart();
                    c.ask();
                }
                return false;
            },
            kivotest::kRoadWaitMs))
            << "under the pop-up at " << screen.frame(asked).x() << "," << screen.frame(asked).y()
            << (screen.hasFocus(asked) ? ", in use" : ", not in use")
            << (screen.keptAbove(asked) ? ", in the layer kept on top" : ", among the other windows");
        desk.shot(0, QStringLiteral("asked-over-popup-%1.png").arg(&c - cases));
        if (c.modal) {
            // A list that arrives while the family answers the dialog comes
            // forward behind it.
            ASSERT_TRUE(listArrives()) << "the screen has: " << desk.titles();
            EXPECT_TRUE(popUpInFront()) << "the pop-up stays behind the mailbox window";
            EventWait::pumpFor(kSettleMs);
            EXPECT_TRUE(whollySeen(asked)) << "a new list covers the dialog";
            desk.shot(0, QStringLiteral("asked-over-popup-%1-list.png").arg(&c - cases));
        }
        if (c.close == 0) continue;
        ASSERT_TRUE(screen.activate(asked) && screen.key(c.close));
        ASSERT_TRUE(EventWait::until([&] { return screen.find(c.title) == 0; }, kivotest::kRoadWaitMs))
            << "it stays; the screen has: " << desk.titles();
    }
}

}  // namespace
