// The main program's "Q" reaches the real pop-up while the quick view's font
// dialog is open on the screen: the pop-up ends by itself with status 0.
#include "foundation/channel/qor_module.h"
#include "foundation/files/program_folder.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table_registry.h"
#include "platform/cp932.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/popup/fixtures/popup_lists.h"
#include "tests/support/companion_screen.h"
#include "tests/support/station_process.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <X11/keysym.h>

namespace {

// Plays the main program on its slot and drives the real pop-up through the X server, each step
// waiting for the visible or recorded result of the one before. A mail list brings up the pop-up,
// a click on its row brings a request, the answer opens the quick view, and the keyboard opens the
// font dialog from there. Only with that dialog drawn is the pop-up told to end.
TEST(PopUpOnADisplay, QWhileTheQuickViewsFontDialogIsOpenEndsThePopUpCleanly) {
    if (const QString missing = kivotest::CompanionScreen::Missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    kivotest::CompanionScreen display;
    ASSERT_TRUE(display.ready());
    kivotest::XScreen& screen = display.screen();
    kivotest::MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    kivotest::StationProcess popUp;
    ASSERT_TRUE(kivotest::CompanionScreen::Start(main, popUp, QStringLiteral("QOR_POPUP"), SlotPopUp));
    const QString list = TableFileName(0);
    const QString title = QStringLiteral("今晩の夕食について相談です");
    // The list file has to be complete before the line naming it goes out; its single row is what
    // makes the caption awaited below read 1件.
    ASSERT_TRUE(popuptest::WriteMailList(list, {{QStringLiteral("b1"), title, QStringLiteral("2026/12/14 18:05:00"),
                                                 QStringLiteral("\"山田 花子\" <hanako@example.jp>"),
                                                 QStringLiteral("taro@example.jp")}}));
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, popuptest::PopUpLine(list, 0), SlotPopUp));
    const xcb_window_t window = display.waitFor(QStringLiteral("受信メール表示[1件]"));
    ASSERT_NE(window, 0u) << "no pop-up; the screen has: " << display.titles();

    // A click on the mail asks for it; the answer opens the quick view.
    const QRect place = screen.shownPlace(window);
    ASSERT_FALSE(place.isEmpty()) << "the pop-up is not drawn";
    // The offset counts from the pop-up's drawn top left corner and lands in the first row, here
    // the only mail.
    screen.click(place.topLeft() + QPoint(120, 60));
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotPopUp, QStringLiteral("Command\tREQ\tb1\tSetDate")) > 0; },
                                 10000))
        << "no request; the pop-up sent: " << main.lines[SlotPopUp].join(" | ").toStdString();
    QDir().mkpath(WorkFolder());
    QFile text(WorkFolder() + QStringLiteral("b1.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(Cp932::encode(QStringLiteral("今晩はカレーにしましょう。\r\n")));
    // Closing flushes the buffered text, so the pop-up finds the whole body when the next line
    // hands it the path.
    text.close();
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, "All\tSet\tb1\tDigest\t" + text.fileName() + "\t" + title, SlotPopUp));
    // The quick view's caption is the title sent as the last field of the answer, in square
    // brackets.
    const xcb_window_t quick = display.waitFor(u'[' + title + u']');
    ASSERT_NE(quick, 0u) << "no quick view; the screen has: " << display.titles();

    // ﾌｧｲﾙ(&F) → ﾌｫﾝﾄ設定(&F).
    const xcb_window_t menu = screen.openMenu(quick, XK_f, {XK_Alt_L});
    ASSERT_NE(menu, 0u) << "the file menu did not open";
    ASSERT_TRUE(screen.menuKey(menu, XK_f));
    const xcb_window_t dialog = display.waitFor(QStringLiteral("フォントの選択"));
    ASSERT_NE(dialog, 0u) << "no font dialog; the screen has: " << display.titles();
    // A window can have its title before it is drawn, so this makes sure the dialog is really up
    // when the end is asked for.
    ASSERT_FALSE(screen.shownPlace(dialog).isEmpty()) << "the font dialog is not drawn";
    display.shot(0, QStringLiteral("popup-q-with-the-font-dialog.png"));
    kivotest::CompanionScreen::EndsCleanlyOnQ(main, popUp, SlotPopUp, display.titles());
}

}  // namespace
