// The real pop-up on an X display with a window manager: a list of Japanese
// mails arrives while the user works in another window; the pop-up comes up
// over that window and stays above it, and the user's window keeps the
// focus. The shots are what the X server shows.
#include "foundation/channel/qor_module.h"
#include "foundation/files/program_folder.h"
#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table_registry.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/popup/fixtures/popup_lists.h"
#include "tests/support/station_process.h"
#include "tests/support/station_waits.h"
#include "tests/support/outside_tool.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/x_screen.h"
#include "tests/support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>

namespace {

// How many pixels of two same-sized shots differ.
int PixelsApart(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
}

TEST(PopUpOnADisplay, NewMailComesUpOverTheUsersWindowWithoutTakingItsFocus) {
    KIVO_SKIP_WITHOUT_TOOL("Xvfb");
    KIVO_SKIP_WITHOUT_TOOL("openbox");
    KIVO_SKIP_WITHOUT_TOOL("xmessage");
    if (!kivotest::XwdInstalled()) GTEST_SKIP() << "xwd (x11-apps) is not installed";
    kivotest::XvfbDisplay display(QStringLiteral("1024x768x24"));
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb gave no display number";
    ASSERT_TRUE(display.startWindowManager());
    kivotest::ScopedEnvironment x{"DISPLAY"}, platform{"QT_QPA_PLATFORM"}, leaks{"LSAN_OPTIONS"};
    x.set(display.name());
    platform.set(QStringLiteral("xcb"));
    // The X server's GL driver leaves allocations at the program's end that
    // the leak checker cannot name; the window's code is checked offscreen.
    const QString lsan = qEnvironmentVariable("LSAN_OPTIONS");
    leaks.set(lsan + (lsan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));

    kivotest::MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    // The user's window, where the user is typing.
    QProcess users;
    users.setProcessEnvironment(display.environment());
    users.start(QStringLiteral("xmessage"), {QStringLiteral("-geometry"), QStringLiteral("700x600+0+0"),
                                             QStringLiteral("-title"), QStringLiteral("typing"),
                                             QStringLiteral("The window the user types in")});
    ASSERT_TRUE(users.waitForStarted(10000));
    kivotest::XScreen screen(display.name());
    ASSERT_TRUE(screen.connected());
    xcb_window_t logo = 0;
    ASSERT_TRUE(
        EventWait::until([&] { return (logo = screen.find(QStringLiteral("typing"))) != 0; }, kivotest::kRoadWaitMs))
        << "the screen has: " << screen.titles().join(" | ").toStdString();
    ASSERT_TRUE(screen.activate(logo));

    // The pop-up's place from an earlier run: over the user's window.
    for (const auto& [key, pixels] : {std::pair{"left", 120}, {"top", 140}, {"width", 560}, {"height", 330}})
        SettingsStore::SaveSetting(SettingsNames::kAppOstrel, QStringLiteral("POP_Form"), QString::fromLatin1(key),
                                   QString::number(pixels * 15));
    kivotest::StationProcess popUp;
    popUp.keepStandardError();
    ASSERT_TRUE(popUp.start(QStringLiteral("QOR_POPUP")));
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotPopUp, QStringLiteral("Active\t0005")) == 1; },
                                 kivotest::kRoadWaitMs))
        << popUp.standardError().toStdString();
    const QString list = TableFileName(0);
    ASSERT_TRUE(popuptest::WriteMailList(
        list, {{QStringLiteral("a1"), QStringLiteral("今晩の夕食について相談です"), QStringLiteral("2026/12/14 18:05:00"),
                QStringLiteral("\"山田 花子\" <hanako@example.jp>"), QStringLiteral("taro@example.jp")},
               {QStringLiteral("a2"), QStringLiteral("写真を送ります（運動会）"), QStringLiteral("2026/12/14 19:30:00"),
                QStringLiteral("\"佐藤 次郎\" <jiro@example.jp>"), QStringLiteral("taro@example.jp")},
               {QStringLiteral("a3"), QStringLiteral("【お知らせ】年末年始の営業日"), QStringLiteral("2026/12/14 20:45:00"),
                QStringLiteral("shop@example.jp"), QStringLiteral("taro@example.jp")}}));
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, popuptest::PopUpLine(list, 0), SlotPopUp));
    xcb_window_t window = 0;
    ASSERT_TRUE(EventWait::until([&] { return (window = screen.find(QStringLiteral("受信メール表示[3件]"))) != 0; },
                                 kivotest::kRoadWaitMs))
        << "no pop-up; the screen has: " << screen.titles().join(" | ").toStdString()
        << popUp.standardError().toStdString();
    EXPECT_NE(screen.find(QStringLiteral("受信メール表示[3件] [ﾊﾞｰｼﾞｮﾝ 4.1.0]")), 0u)
        << "the pop-up names its own version; the screen has: " << screen.titles().join(" | ").toStdString();
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, QStringLiteral("All\tRS"), SlotPopUp));
    EventWait::pumpFor(1500);
    EXPECT_TRUE(screen.hasFocus(logo)) << "the user's window keeps the focus";

    QString why;
    const QImage shot = kivotest::XServerShot(display.name(), window, &why);
    kivotest::KeepShot(shot, QStringLiteral("popup-over-window.png"));
    kivotest::KeepShot(kivotest::XServerShot(display.name(), 0, &why), QStringLiteral("popup-screen.png"));
    ASSERT_FALSE(shot.isNull()) << why.toStdString();
    EXPECT_GE(kivotest::ShotColours(shot), 16) << "the window is not drawn";
    const QRect place = screen.shownPlace(window);
    ASSERT_FALSE(place.isEmpty()) << "the pop-up is not drawn";
    EXPECT_TRUE(screen.whole().contains(place)) << "the whole window is on the screen";

    // A click on the second mail asks for it; the main program's answer
    // shows it in the quick view.
    screen.click(place.topLeft() + QPoint(120, 78));
    QString request;
    ASSERT_TRUE(EventWait::until(
        [&] {
            for (const QString& line : main.lines[SlotPopUp])
                if (line.startsWith(QStringLiteral("Command\tREQ\t"))) request = line;
            return !request.isEmpty();
        },
        kivotest::kRoadWaitMs))
        << "no request; the pop-up sent: " << main.lines[SlotPopUp].join(" | ").toStdString();
    const QString msid = request.section(u'\t', 2, 2);
    EXPECT_EQ(request, "Command\tREQ\t" + msid + "\tSetDate");
    QDir().mkpath(WorkFolder());
    QFile text(WorkFolder() + msid + QStringLiteral(".txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(Cp932::encode(QStringLiteral("こんにちは。\r\n運動会の写真を送ります。見てください。\r\n")));
    text.close();
    ASSERT_TRUE(QOR_Module::ChannelDataSet(
        SlotMain, "All\tSet\t" + msid + "\tDigest\t" + text.fileName() + QStringLiteral("\t写真を送ります"), SlotPopUp));
    xcb_window_t quick = 0;
    // The click lands on the second row or its neighbour, as the fonts lay it out.
    const QHash<QString, QString> titles{{QStringLiteral("a1"), QStringLiteral("今晩の夕食について相談です")},
                                         {QStringLiteral("a2"), QStringLiteral("写真を送ります（運動会）")},
                                         {QStringLiteral("a3"), QStringLiteral("【お知らせ】年末年始の営業日")}};
    ASSERT_TRUE(titles.contains(msid)) << msid.toStdString();
    ASSERT_TRUE(EventWait::until(
        [&] { return (quick = screen.find(u'[' + titles.value(msid) + u']')) != 0; }, kivotest::kRoadWaitMs))
        << "no quick view; the screen has: " << screen.titles().join(" | ").toStdString();
    ASSERT_FALSE(screen.shownPlace(quick).isEmpty()) << "the quick view is not drawn";
    const QImage quickShot = kivotest::XServerShot(display.name(), quick, &why);
    kivotest::KeepShot(quickShot, QStringLiteral("popup-quick-view.png"));
    EXPECT_GE(kivotest::ShotColours(quickShot), 8) << "the quick view is not drawn";

    // The user goes back to their own window: the pop-up stays above it, and
    // above the quick view, in front only while it was in use; what was
    // under the quick view is drawn again, and the screen there stands.
    ASSERT_TRUE(screen.activate(logo));
    EXPECT_TRUE(EventWait::until(
        [&] { return screen.stackedAbove(window, logo) && screen.stackedAbove(window, quick); }, kivotest::kRoadWaitMs))
        << "the pop-up is not in front of the user's window and the quick view";
    int apart = 0;
    EXPECT_TRUE(EventWait::until(
        [&] {
            apart = PixelsApart(screen.pixels(place), kivotest::XServerShot(display.name(), window));
            return apart < place.width() * place.height() / 50;
        },
        kivotest::kRoadWaitMs))
        << "the pop-up is not drawn on top: " << apart << " pixels change";

    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, QStringLiteral("Q"), SlotPopUp));
    ASSERT_TRUE(popUp.waitForExit(20000));
    EXPECT_FALSE(popUp.crashed()) << popUp.standardError().toStdString();
    EXPECT_EQ(popUp.exitCode(), 0) << popUp.standardError().toStdString();
    users.kill();
    users.waitForFinished(3000);
}

}  // namespace
