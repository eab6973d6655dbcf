// The emoticon picker the family asks for while the always-on-top pop-up
// shows new mail over the same place: the picker comes up in front of it,
// goes back behind it when another window is chosen, and the picker chosen
// again or a click on its paste target brings it in front again. The window
// manager's stacking and the shots are what the X server holds.
#include "face/face_texts.h"
#include "foundation/channel/qor_module.h"
#include "foundation/files/program_folder.h"
#include "foundation/tables/table_registry.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/popup/fixtures/popup_lists.h"
#include "tests/support/build_paths.h"
#include "tests/support/outside_tool.h"
#include "tests/support/station_process.h"
#include "tests/support/station_waits.h"
#include "tests/support/stored_place.h"
#include "tests/support/x_screen.h"
#include "tests/support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

TEST(PickerOverThePopUp, ThePickerTheFamilyAsksForComesInFrontOfThePopUp) {
    KIVO_SKIP_WITHOUT_TOOL("Xvfb");
    KIVO_SKIP_WITHOUT_TOOL("openbox");
    kivotest::XvfbDisplay display(QStringLiteral("1024x768x24"));
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb gave no display number";
    ASSERT_TRUE(display.startWindowManager());
    kivotest::ScopedEnvironment x{"DISPLAY"}, platform{"QT_QPA_PLATFORM"}, leaks{"LSAN_OPTIONS"};
    x.set(display.name());
    platform.set(QStringLiteral("xcb"));
    // The X server's GL driver leaves allocations at the program's end that
    // the leak checker cannot name; the windows' code is checked offscreen.
    const QString lsan = qEnvironmentVariable("LSAN_OPTIONS");
    leaks.set(lsan + (lsan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    kivotest::XScreen screen(display.name());
    ASSERT_TRUE(screen.connected());

    kivotest::MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    // The pop-up and the picker where each last closed, the one partly over
    // the other, the picker's paste target above the picker clear of both.
    kivotest::StoreWindowPlace(QStringLiteral("POP_Form"), QRect(300, 250, 480, 360));
    kivotest::StoreWindowPlace(QStringLiteral("FaceForm"), QRect(100, 120, 320, 200));
    {
        QFile faces(ProgramFolder() + FaceTexts::kFaceFile);
        ASSERT_TRUE(faces.open(QIODevice::WriteOnly));
        faces.write(Cp932::encode(QStringLiteral("にこ\t(^_^)\t顔文字\r\n")));
    }

    kivotest::StationProcess popUp;
    popUp.keepStandardError();
    ASSERT_TRUE(popUp.start(QStringLiteral("QOR_POPUP")));
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotPopUp, QStringLiteral("Active\t0005")) == 1; },
                                 kivotest::kRoadWaitMs))
        << popUp.standardError().toStdString();
    const QString list = TableFileName(0);
    ASSERT_TRUE(popuptest::WriteMailList(
        list, {{QStringLiteral("a1"), QStringLiteral("今晩の夕食について相談です"), QStringLiteral("2026/12/14 18:05:00"),
                QStringLiteral("\"山田 花子\" <hanako@example.jp>"), QStringLiteral("taro@example.jp")}}));
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, popuptest::PopUpLine(list, 0), SlotPopUp));
    xcb_window_t popUpWindow = 0;
    ASSERT_TRUE(EventWait::until(
        [&] { return (popUpWindow = screen.find(QStringLiteral("受信メール表示[1件]"))) != 0; }, 20000))
        << "no pop-up; the screen has: " << screen.titles().join(" | ").toStdString();
    ASSERT_FALSE(screen.shownPlace(popUpWindow).isEmpty()) << "the pop-up is not drawn";

    // The family asks for the picker (the main program starts it).
    kivotest::StationProcess picker;
    picker.keepStandardError();
    ASSERT_TRUE(picker.start(QStringLiteral("QOR_Face")));
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotFace, QStringLiteral("Active\t0006")) == 1; },
                                 kivotest::kRoadWaitMs))
        << picker.standardError().toStdString();
    xcb_window_t pickerWindow = 0, target = 0;
    ASSERT_TRUE(EventWait::until(
        [&] {
            pickerWindow = screen.find(QStringLiteral("顔文字[ﾊﾞｰｼﾞｮﾝ"));
            target = screen.find(FaceTexts::kTargetTitle);
            return pickerWindow != 0 && target != 0;
        },
        15000))
        << "the screen has: " << screen.titles().join(" | ").toStdString();
    const QRect pickerPlace = screen.shownPlace(pickerWindow);
    ASSERT_FALSE(pickerPlace.isEmpty()) << "the picker is not drawn";
    ASSERT_TRUE(pickerPlace.intersects(screen.place(popUpWindow))) << "the two lie over each other";
    EXPECT_TRUE(EventWait::until([&] { return screen.stackedAbove(pickerWindow, popUpWindow); }, 15000))
        << "the picker opened behind the pop-up";
    kivotest::KeepShot(screen.pixels(screen.whole()), QStringLiteral("picker-over-popup.png"));

    // The pop-up chosen: it is in front again, of the paste target too, and
    // the picker is back among the other windows; which of the three fails
    // when one does.
    const auto popUpChosen = [&]() -> ::testing::AssertionResult {
        if (!screen.activate(popUpWindow)) return ::testing::AssertionFailure() << "the pop-up takes no focus";
        const auto overPicker = [&] { return screen.stackedAbove(popUpWindow, pickerWindow); };
        const auto overTarget = [&] { return screen.stackedAbove(popUpWindow, target); };
        const auto pickerBack = [&] { return !screen.keptAbove(pickerWindow); };
        if (EventWait::until([&] { return overPicker() && overTarget() && pickerBack(); }, 15000))
            return ::testing::AssertionSuccess();
        ::testing::AssertionResult failed = ::testing::AssertionFailure() << "the pop-up chosen:";
        if (!overPicker()) failed << " the picker stays in front of it;";
        if (!overTarget()) failed << " the paste target stays in front of it;";
        if (!pickerBack()) failed << " the picker stays in the always-on-top layer;";
        return failed;
    };
    ASSERT_TRUE(popUpChosen());

    // The picker chosen again (the window manager's activation, as the main
    // program's request for the picker asks it): it comes in front with its
    // paste target.
    ASSERT_TRUE(screen.activate(pickerWindow));
    EXPECT_TRUE(EventWait::until(
        [&] { return screen.stackedAbove(pickerWindow, popUpWindow) && screen.stackedAbove(target, popUpWindow); },
        15000))
        << "the picker chosen again stays behind the pop-up ";
    ASSERT_TRUE(popUpChosen()) << "(chosen a second time)";

    // A click on the paste target: the picker comes in front.
    const QRect targetPlace = screen.shownPlace(target);
    ASSERT_FALSE(targetPlace.isEmpty()) << "the target is not drawn";
    screen.click(targetPlace.center());
    EXPECT_TRUE(EventWait::until([&] { return screen.stackedAbove(pickerWindow, popUpWindow); }, 15000))
        << "a click on the target left the picker behind the pop-up";
    kivotest::KeepShot(screen.pixels(screen.whole()), QStringLiteral("picker-after-target-click.png"));

    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, QStringLiteral("Q"), SlotFace));
    ASSERT_TRUE(picker.waitForExit(20000));
    EXPECT_EQ(picker.exitCode(), 0) << picker.standardError().toStdString();
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, QStringLiteral("Q"), SlotPopUp));
    ASSERT_TRUE(popUp.waitForExit(20000));
    EXPECT_EQ(popUp.exitCode(), 0) << popUp.standardError().toStdString();
}

}  // namespace
