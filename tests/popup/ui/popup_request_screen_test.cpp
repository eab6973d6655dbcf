// The real pop-up asks the main program for a mail (which marks it read)
// only when the family clicks its row: bringing the window forward through
// the window manager or a click on its title bar asks for nothing.
#include "foundation/channel/qor_module.h"
#include "foundation/tables/table_registry.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/popup/fixtures/popup_lists.h"
#include "tests/support/companion_screen.h"
#include "tests/support/station_process.h"

#include <gtest/gtest.h>

namespace {

QStringList Requests(const kivotest::MainSide& main) {
    return main.lines[SlotPopUp].filter(QStringLiteral("Command\tREQ\t"));
}

TEST(PopUpOnADisplay, OnlyAClickOnARowAsksForAMail) {
    if (const QString missing = kivotest::CompanionScreen::Missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    kivotest::CompanionScreen display;
    ASSERT_TRUE(display.ready());
    kivotest::XScreen& screen = display.screen();
    kivotest::MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    kivotest::StationProcess popUp;
    ASSERT_TRUE(kivotest::CompanionScreen::Start(main, popUp, QStringLiteral("QOR_POPUP"), SlotPopUp));
    const QString list = TableFileName(0);
    ASSERT_TRUE(popuptest::WriteMailList(
        list, {{QStringLiteral("c1"), QStringLiteral("運動会の写真"), QStringLiteral("2026/12/14 19:30:00"),
                QStringLiteral("\"佐藤 次郎\" <jiro@example.jp>"), QStringLiteral("taro@example.jp")},
               {QStringLiteral("c2"), QStringLiteral("今晩の夕食について相談です"), QStringLiteral("2026/12/14 18:05:00"),
                QStringLiteral("\"山田 花子\" <hanako@example.jp>"), QStringLiteral("taro@example.jp")}}));
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, popuptest::PopUpLine(list, 0), SlotPopUp));
    const xcb_window_t window = display.waitFor(QStringLiteral("受信メール表示[2件]"));
    ASSERT_NE(window, 0u) << "no pop-up; the screen has: " << display.titles();
    const QRect place = screen.place(window);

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

}  // namespace
