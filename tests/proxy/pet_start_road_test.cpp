// The real KivoMail starting the real desktop pet on a family's desktop
// (Xvfb with openbox), the pet in use as a new station keeps it: a pet it
// cannot show is said in a box, in front of the station's windows, whether
// its motion files are missing or give no picture, or PostPet is found but
// not registered as a mail program; once in a run of the station, and again
// whenever the family switches the pet on.
#include "foundation/channel/channel_words.h"
#include "foundation/settings/settings_names.h"
#include "maillib/companions/mailbox_options.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "tests/proxy/kivomail_station.h"
#include "tests/support/companion_screen.h"
#include "tests/support/dovecot_server.h"
#include "tests/support/station_process.h"

#include <X11/keysym.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>

namespace {

namespace S = ProxySettings;

const QString kToldTitle = QStringLiteral("確認");
// Places in the pet's settings (its box 気ままなペットを表示する, its 確定)
// and the pop-up's first row, from their windows' corners.
const QPoint kUseBox(280, 19);
const QPoint kConfirmButton(347, 218);
const QPoint kPopUpFirstRow(60, 57);
// The pet button (the fourth of the mailbox window's tool bar where PostPet
// or its plug-in folder is found), from the window's corner.
const QPoint kPetButton(90, 32);
// How long the station is watched for a box that must not come.
constexpr int kQuietMs = 10000;
// How long the window manager is given to act on a click on a window,
// where nothing shows that it has.
constexpr int kClickSettleMs = 1000;

class PetFromTheStation : public kivotest::KivoMailStation {
protected:
    void SetUp() override {
        // Asked before the station's PATH, which holds no desktop tools.
        if (!kivotest::XvfbDisplay::Installed() || !kivotest::XvfbDisplay::WindowManagerInstalled())
            GTEST_SKIP() << "Xvfb or openbox is not installed";
        KivoMailStation::SetUp();
    }
};

TEST_F(PetFromTheStation, APetThatCannotBeShownIsSaidWhenTheStationStartsIt) {
    struct Case {
        const char* name;
        // A motion file of the bear's that gives no picture; else none.
        bool files;
    };
    const Case cases[] = {{"no motion files of its kind", false}, {"motion files without a picture", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kivotest::CompanionScreen desk;
        ASSERT_TRUE(desk.ready());
        // The plug-in folder is there, so the station offers the pet.
        const QString plugIns = folder.file(QStringLiteral("プラグインフォルダ"));
        QDir(plugIns).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(plugIns));
        if (c.files) {
            QFile file(plugIns + QStringLiteral("/lpf001.pmo"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("no bitmaps") > 0);
        }
        Save(S::kMailboxShown, QStringLiteral("1"));

        kivotest::StationProcess station;
        const auto ending = qScopeGuard([&] { kivotest::EndStationAndEngine(station); });
        station.keepStandardError();
        ASSERT_TRUE(station.start(QStringLiteral("KivoMail")));
        const xcb_window_t box = desk.waitFor(QStringLiteral("確認"), 60000);
        ASSERT_NE(box, 0u) << "nothing said; the screen has: " << desk.titles() << "\n"
                           << station.standardError().toStdString();
        EXPECT_NE(KivoMapActiveChk(SlotWandrel), 0) << "the pet that says it runs";
        const QRect place = desk.screen().shownPlace(box);
        ASSERT_FALSE(place.isEmpty()) << "the box is not drawn";
        // In front of the mailbox window the station shows as it starts, also
        // once that window, given the focus, stands in front of the pop-up's
        // layer.
        const xcb_window_t mailbox = desk.waitFor(QStringLiteral("詳細表示"), kivotest::kRoadWaitMs);
        ASSERT_NE(mailbox, 0u) << "no mailbox window; the screen has: " << desk.titles();
        ASSERT_FALSE(desk.screen().shownPlace(mailbox).isEmpty()) << "the mailbox window is not drawn";
        ASSERT_TRUE(EventWait::until(
            [&] { return !desk.screen().hasFocus(mailbox) || desk.screen().keptAbove(mailbox); },
            kivotest::kRoadWaitMs));
        EXPECT_TRUE(
            EventWait::until([&] { return desk.screen().stackedAbove(box, mailbox); }, kivotest::kRoadWaitMs))
            << "the box is behind the mailbox window";
        desk.shot(0, QStringLiteral("station-pet-cannot-show-%1.png").arg(&c - cases));
        EXPECT_TRUE(desk.screen().whole().contains(place)) << "the box fits the screen";

        // Read: the pet ends and lets its slot go.
        ASSERT_TRUE(desk.screen().activate(box));
        ASSERT_TRUE(desk.screen().key(XK_Return));
        EXPECT_TRUE(EventWait::until([] { return KivoMapActiveChk(SlotWandrel) == 0; }, 30000))
            << "the pet stays; the screen has: " << desk.titles();
    }
}

// The pet switched on where it cannot be shown: PostPet is found but not
// registered as a mail program (there is no pet folder), or the plug-in
// folder holds no motion files of its kind. The family hears it when it
// ticks the pet on in the pet's settings (Shift and the pet button while
// the pet is off), not again when new mail comes (from Dovecot, received
// through ﾌｧｲﾙ → ﾒｰﾙ受信) nor when it is opened from the pop-up, and again
// at Shift and the pet button once the pet is on.
TEST_F(PetFromTheStation, APetThatCannotBeShownIsToldOnceAndWheneverTheFamilySwitchesItOn) {
    if (const QString why = kivotest::DovecotServer::unavailableReason(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    kivotest::DovecotServer dovecot;
    dovecot.addUser(QStringLiteral("taro"), QStringLiteral("Taro-Pass"));
    ASSERT_TRUE(dovecot.start());
    folder.put(QStringLiteral("acount.ini"), kivotest::TaroOnLoopbackAccount(dovecot.port()));
    Save(S::kCheckAccounts, QStringLiteral("0001"));
    Save(S::kMailboxShown, QStringLiteral("1"));
    Save(S::kPopUpMode, QStringLiteral("1"));
    struct Case {
        const char* name;
        bool postPet;
    };
    const Case cases[] = {{"PostPet not registered as a mail program", true}, {"no motion files of its kind", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kivotest::CompanionScreen desk;
        ASSERT_TRUE(desk.ready());
        kivotest::XScreen& screen = desk.screen();
        const QString plugIns = folder.file(QStringLiteral("プラグインフォルダ"));
        const QString postPet = emptyBin.filePath(QStringLiteral("PostPet20.exe"));
        QDir(plugIns).removeRecursively();
        QFile::remove(postPet);
        if (c.postPet) {
            QFile program(postPet);
            ASSERT_TRUE(program.open(QIODevice::WriteOnly) && program.write("#!/bin/sh\n") > 0);
            ASSERT_TRUE(program.setPermissions(program.permissions() | QFile::ExeOwner));
        } else {
            ASSERT_TRUE(QDir().mkpath(plugIns));
        }
        // The pet off, as the mailbox window keeps it.
        SettingsStore::SaveSetting(SettingsNames::kAppOstrel, MailboxOptionStore::kSection,
                                   QStringLiteral("気ままなペット使用フラグ"), QStringLiteral("0"));
        const QString subject = QStringLiteral("pet mail %1").arg(&c - cases);
        dovecot.addMail(QStringLiteral("taro"), QStringLiteral("From: hanako@example.jp\r\nTo: taro@example.jp\r\n"
                                                              "Subject: %1\r\n\r\nbody\r\n")
                                                   .arg(subject)
                                                   .toLatin1());

        kivotest::StationProcess station;
        const auto ending = qScopeGuard([&] { kivotest::EndStationAndEngine(station); });
        station.keepStandardError();
        ASSERT_TRUE(station.start(QStringLiteral("KivoMail")));
        const xcb_window_t mailbox = desk.waitFor(QStringLiteral("詳細表示"));
        ASSERT_NE(mailbox, 0u) << "no mailbox window; the screen has: " << desk.titles() << "\n"
                               << station.standardError().toStdString();
        ASSERT_FALSE(screen.shownPlace(mailbox).isEmpty()) << "the mailbox window is not drawn";

        // The pet button, the fourth of the mailbox window's tool bar, with
        // Shift held until what it opens is on the screen.
        // A window over the button (the pop-up) is behind the mailbox window
        // once that is chosen.
        const auto shiftAndPetButton = [&](const QString& opens, xcb_window_t over = 0) {
            const QPoint button = screen.place(mailbox).topLeft() + kPetButton;
            if (!screen.activate(mailbox) ||
                (over && !EventWait::until([&] { return screen.stackedAbove(mailbox, over); }, kivotest::kRoadWaitMs)) ||
                !screen.hold(XK_Shift_L, true))
                return xcb_window_t(0);
            screen.click(button);
            const xcb_window_t opened = desk.waitFor(opens, kivotest::kRoadWaitMs);
            screen.hold(XK_Shift_L, false);
            return opened;
        };
        // The box drawn (kept under the name), then read: it goes, and so
        // does a pet that said it.
        const auto toldAndRead = [&](xcb_window_t box, const QString& shot) {
            if (box == 0 || screen.shownPlace(box).isEmpty()) return false;
            desk.shot(0, QStringLiteral("%1-%2.png").arg(shot).arg(&c - cases));
            return screen.activate(box) && screen.key(XK_Return) &&
                   EventWait::until([&] { return screen.find(kToldTitle) == 0 && KivoMapActiveChk(SlotWandrel) == 0; },
                                    kivotest::kRoadWaitMs);
        };

        // The pet ticked on in its settings, then 確定.
        const xcb_window_t settings = shiftAndPetButton(QStringLiteral("気ままなペット設定"));
        ASSERT_NE(settings, 0u) << "no pet settings; the screen has: " << desk.titles();
        const QRect place = screen.shownPlace(settings);
        ASSERT_FALSE(place.isEmpty()) << "the settings are not drawn";
        // The tick drawn (the pet's size field comes on with it), then 確定.
        const QRect tickAndSize(place.topLeft() + kUseBox - QPoint(10, 10), QSize(200, 50));
        const QImage unticked = screen.pixels(tickAndSize);
        screen.click(place.topLeft() + kUseBox);
        ASSERT_TRUE(screen.waitForChange(tickAndSize, unticked)) << "the box is not ticked";
        screen.click(place.topLeft() + kConfirmButton);
        xcb_window_t box = desk.waitFor(kToldTitle, kivotest::kRoadWaitMs);
        ASSERT_NE(box, 0u) << "switched on, nothing said; the screen has: " << desk.titles() << "\n"
                           << station.standardError().toStdString();
        ASSERT_TRUE(toldAndRead(box, QStringLiteral("pet-told-at-settings"))) << "the screen has: " << desk.titles();

        // New mail (ﾌｧｲﾙ → ﾒｰﾙ受信, whose letter 印刷 shares) comes in the
        // pop-up, and is opened there in its quick view: the family is not
        // told again.
        const xcb_window_t menu = screen.openMenu(mailbox, XK_f, {XK_Alt_L});
        ASSERT_NE(menu, 0u) << "the file menu did not open";
        ASSERT_TRUE(screen.menuKey(menu, XK_p) && screen.key(XK_Return));
        const xcb_window_t popUp = desk.waitFor(QStringLiteral("受信メール表示[1件]"), kivotest::kRoadWaitMs);
        ASSERT_NE(popUp, 0u) << "no new mail; the screen has: " << desk.titles() << "\n" << dovecot.log().toStdString();
        const QRect list = screen.shownPlace(popUp);
        ASSERT_FALSE(list.isEmpty()) << "the pop-up is not drawn";
        ASSERT_TRUE(screen.activate(popUp));
        screen.click(list.topLeft() + kPopUpFirstRow);
        ASSERT_NE(desk.waitFor(QStringLiteral("[%1]").arg(subject), kivotest::kRoadWaitMs), 0u)
            << "the mail is not shown; the screen has: " << desk.titles();
        // The mail was marked read as the station answered: nothing shows
        // that nothing was said, so it is given the time a start of the pet
        // takes.
        EXPECT_FALSE(EventWait::until(
            [&] { return screen.find(kToldTitle) != 0 || KivoMapActiveChk(SlotWandrel) != 0; }, kQuietMs))
            << "told again at new mail; the screen has: " << desk.titles();

        // Shift and the pet button, the pet on: told again.
        box = shiftAndPetButton(kToldTitle, popUp);
        ASSERT_NE(box, 0u) << "Shift and the pet button said nothing; the screen has: " << desk.titles();
        // A click on the mailbox window's title, clear of the box and the
        // pop-up: the window comes in front of the pop-up, the box stays in
        // front of it.
        ASSERT_FALSE(screen.shownPlace(box).isEmpty()) << "the box is not drawn";
        const QRect mailboxFrame = screen.frame(mailbox);
        QPoint title;
        for (int x = mailboxFrame.left() + 20; x < mailboxFrame.right() - 20 && title.isNull(); x += 20) {
            const QPoint at(x, mailboxFrame.top() + 8);
            if (!screen.frame(box).contains(at) && !screen.frame(popUp).contains(at)) title = at;
        }
        ASSERT_FALSE(title.isNull()) << "the box and the pop-up cover the mailbox window's title";
        screen.click(title);
        ASSERT_TRUE(EventWait::until(
            [&] { return screen.hasFocus(mailbox) && screen.stackedAbove(mailbox, popUp); }, kivotest::kRoadWaitMs))
            << "the mailbox window clicked stays under the pop-up";
        EventWait::pumpFor(kClickSettleMs);
        EXPECT_TRUE(screen.stackedAbove(box, mailbox)) << "the box fell behind the mailbox window clicked";
        desk.shot(0, QStringLiteral("pet-told-mailbox-clicked-%1.png").arg(&c - cases));
        ASSERT_TRUE(toldAndRead(box, QStringLiteral("pet-told-at-shift"))) << "the screen has: " << desk.titles();
    }
}

}  // namespace
