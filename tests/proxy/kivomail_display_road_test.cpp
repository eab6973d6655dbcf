// The real KivoMail on an X display with a window manager, as a family meets
// it: it starts with the mailbox window shown, receives two Japanese mails
// from Dovecot, and is ended through the mailbox window's ﾌｧｲﾙ → 終了. The
// program must end by itself with exit code 0: no fault on the way down
// (the sanitized build reports any memory misuse on it).
#include "foundation/channel/companion_record.h"
#include "foundation/text/base_module_texts.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "proxy/core/proxy_settings_names.h"
#include "proxy/receive/receive_texts.h"
#include "tests/proxy/receive/receive_road_fixture.h"
#include "tests/support/mailbox_caption.h"
#include "tests/support/outside_tool.h"
#include "tests/support/small_disk.h"
#include "tests/support/station_waits.h"
#include "tests/support/x_screen.h"
#include "tests/support/xvfb_display.h"

#include "platform/kivo_map.h"

#include <X11/keysym.h>

#include <algorithm>
#include <optional>

#include <sys/stat.h>

namespace {

using namespace receiveroad;
using kivotest::CaptionNode;
using kivotest::kMailboxTitle;
using kivotest::MailboxCaption;

class KivoMailOnADisplay : public ReceiveRoadTest {
protected:
    void SetUp() override {
        if (!kivotest::XvfbDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
        if (!kivotest::XvfbDisplay::WindowManagerInstalled()) GTEST_SKIP() << "openbox is not installed";
        if (!kivotest::XwdInstalled()) GTEST_SKIP() << "xwd (x11-apps) is not installed";
        ReceiveRoadTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_FALSE(display.name().isEmpty()) << "Xvfb gave no display number";
        ASSERT_TRUE(display.startWindowManager()) << "openbox did not take the screen";
        x.set(display.name());
        platform.set(QStringLiteral("xcb"));
        // The X server's GL driver, unloaded at the program's end, leaves
        // allocations the leak checker cannot name; faults are still caught.
        const QString lsan = qEnvironmentVariable("LSAN_OPTIONS");
        leaks.set(lsan + (lsan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kMailboxShown, "1");
        // The cases share one settings folder: speech switched on by an
        // earlier case would read the next case's new mail aloud.
        SettingsStore::DeleteSetting(S::kApp, S::kSection, S::kDtalk);
        station.keepStandardError();
    }

    // Two Japanese mails on the provider, the station started with its
    // mailbox window shown: that window, 0 when it did not come.
    xcb_window_t StartWithTwoMails(kivotest::XScreen& screen) {
        for (int i = 1; i <= 2; ++i) dovecot.addMail(QStringLiteral("taro"), JisMail(i));
        if (!dovecot.start()) return 0;
        Accounts();
        if (!Start()) return 0;
        xcb_window_t mailbox = 0;
        EventWait::until([&] { return (mailbox = screen.find(kMailboxTitle)) != 0; }, kivotest::kRoadWaitMs);
        return mailbox;
    }
    // StartWithTwoMails, then both received and stored: the mailbox window;
    // 0 and what is missing otherwise.
    xcb_window_t TwoMailsReceived(kivotest::XScreen& screen, QString& missing) {
        const xcb_window_t mailbox = StartWithTwoMails(screen);
        if (mailbox == 0) {
            missing = QStringLiteral("no mailbox window; the screen has: ") + screen.titles().join(QStringLiteral(" | ")) +
                      station.standardError();
            return 0;
        }
        if (!ReceiveUntil([&] { return dovecot.mailCountOf("taro") == 0; })) {
            missing = QStringLiteral("not received: ") + dovecot.log();
            return 0;
        }
        if (!EventWait::until([&] { return StoredCount() == 2; }, kivotest::kRoadWaitMs)) {
            missing = QStringLiteral("not stored");
            return 0;
        }
        return mailbox;
    }
    // The mailbox window once it is drawn; 0 and what is missing otherwise.
    static xcb_window_t MailboxDrawn(kivotest::XScreen& screen, QString& missing) {
        xcb_window_t mailbox = 0;
        if (!EventWait::until([&] { return (mailbox = screen.find(kMailboxTitle)) != 0; }, kivotest::kRoadWaitMs)) {
            missing = QStringLiteral("no mailbox window; the screen has: ") + screen.titles().join(QStringLiteral(" | "));
            return 0;
        }
        if (screen.shownPlace(mailbox).isEmpty()) {
            missing = QStringLiteral("the mailbox window is not drawn");
            return 0;
        }
        return mailbox;
    }
    // Walks the folder tree from its root with the arrow keys, as a family
    // member does, until the caption names the node; each of the opening
    // names on the way is expanded with the right arrow. The tree has the
    // focus. False when the node did not come within the tree's length.
    static bool TreeWalkTo(kivotest::XScreen& screen, const QStringList& opening, const QString& node) {
        const auto keyAndWait = [&](quint32 keysym) {
            const QString before = MailboxCaption(screen);
            if (!screen.key(keysym)) return false;
            return EventWait::until([&] { return MailboxCaption(screen) != before; }, kivotest::kRoadWaitMs);
        };
        if (CaptionNode(MailboxCaption(screen)) != QStringLiteral("Kivo Mail") && !keyAndWait(XK_Home)) return false;
        QStringList toOpen = opening;
        for (int step = 0; step < 80; ++step) {
            const QString shown = CaptionNode(MailboxCaption(screen));
            if (shown == node) return true;
            if (toOpen.removeAll(shown) > 0 && !screen.key(XK_Right)) return false;
            if (!keyAndWait(XK_Down)) return false;
        }
        return false;
    }

    static QByteArray FileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    // The station's data folder on a small disk of the test's own, to be
    // filled later, with the accounts; "" when it is there, else why not.
    QString DataOnSmallDisk() {
        dataDisk.emplace(16384);
        if (!dataDisk->skip().isEmpty()) return dataDisk->skip();
        // The station uses a data folder that is its user's alone.
        if (::chmod(QFile::encodeName(dataDisk->path()).constData(), 0700) != 0)
            return QStringLiteral("the small disk could not be made private");
        dataOnDisk.set(dataDisk->path());
        QFile accounts(dataDisk->file(QStringLiteral("acount.ini")));
        if (!accounts.open(QIODevice::WriteOnly) || accounts.write(kivotest::ReceiveAccounts(dovecot.port())) < 0)
            return QStringLiteral("the accounts could not be written");
        return QString();
    }
    // The settings folder on a small disk of the test's own, to be made
    // read-only later, with the settings the fixture saved; "" when it is
    // there, else why not.
    QString SettingsOnSmallDisk() {
        settingsDisk.emplace();
        if (!settingsDisk->skip().isEmpty()) return settingsDisk->skip();
        settingsOnDisk.set(settingsDisk->path());
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kSmtpPort, QString::number(kivotest::FreeLoopbackPort()));
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kPop3Port, QString::number(kivotest::FreeLoopbackPort()));
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kProgramState, "0");
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kMailboxShown, "1");
        return QString();
    }

    // The dark dots in the square of the settings window's first box on its
    // page 音声 (「Dtalkを使用する」): none while it is off, the tick's when on;
    // on the first page the label 「送 受」 stands there.
    static int DarkInSpeechBox(kivotest::XScreen& screen, const QRect& place) {
        const QImage shot = screen.pixels(QRect(place.topLeft() + QPoint(31, 58), QSize(14, 14)));
        int dark = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) dark += qGray(shot.pixel(x, y)) < 80;
        return dark;
    }
    // The page 音声 by its tab, once the first page is drawn (a shot taken
    // before would change as the first page comes and pass for the page
    // turned): shown with its box off, as the station keeps speech at first.
    static bool SpeechPageShownOff(kivotest::XScreen& screen, const QRect& place) {
        if (!EventWait::until([&] { return DarkInSpeechBox(screen, place) > 0; }, kivotest::kRoadWaitMs)) return false;
        screen.click(place.topLeft() + QPoint(262, 22));
        return EventWait::until([&] { return DarkInSpeechBox(screen, place) == 0; }, kivotest::kRoadWaitMs);
    }

    kivotest::XvfbDisplay display{QStringLiteral("1024x768x24")};
    kivotest::ScopedEnvironment x{"DISPLAY"}, platform{"QT_QPA_PLATFORM"}, leaks{"LSAN_OPTIONS"};
    std::optional<kivotest::SmallDisk> dataDisk, settingsDisk;
    // Set only by the cases that use the disks; TearDown ends the programs
    // of this station while they are still set.
    kivotest::ScopedEnvironment dataOnDisk{"KIVO_PROGRAM_FOLDER"}, settingsOnDisk{"KIVO_SETTINGS_DIR"};
};

TEST_F(KivoMailOnADisplay, ReceiveThenEndThroughTheMailboxWindowsFileMenu) {
    kivotest::XScreen screen(display.name());
    const xcb_window_t mailbox = StartWithTwoMails(screen);
    ASSERT_NE(mailbox, 0u) << "no mailbox window; the screen has: " << screen.titles().join(" | ").toStdString()
                           << station.standardError().toStdString();

    Receive();
    ASSERT_TRUE(EventWait::until([&] { return dovecot.mailCountOf("taro") == 0; }, kRunMs)) << dovecot.log().toStdString();
    ASSERT_TRUE(EventWait::until([&] { return StoredCount() == 2; }, kivotest::kRoadWaitMs));
    ASSERT_FALSE(screen.shownPlace(mailbox).isEmpty()) << "the mailbox window is not drawn";

    QString why;
    const QImage shot = kivotest::XServerShot(display.name(), mailbox, &why);
    ASSERT_FALSE(shot.isNull()) << why.toStdString();
    kivotest::KeepShot(shot, QStringLiteral("kivomail-mailbox.png"));
    EXPECT_GE(kivotest::ShotColours(shot), 16) << "the mailbox window is not drawn";

    // ﾌｧｲﾙ(&F) and its 終了(&X), typed as a user does.
    ASSERT_NE(screen.openMenu(mailbox, XK_f, {XK_Alt_L}), 0u) << "the file menu did not open";
    kivotest::KeepShot(kivotest::XServerShot(display.name()), QStringLiteral("kivomail-filemenu.png"));
    ASSERT_TRUE(screen.key(XK_x));

    ASSERT_TRUE(station.waitForExit(kivotest::kRoadWaitMs)) << "KivoMail did not end";
    const std::string errors = station.standardError().toStdString();
    EXPECT_FALSE(station.crashed()) << errors;
    EXPECT_EQ(station.exitCode(), 0) << errors;
    EXPECT_EQ(errors.find("AddressSanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("malloc()"), std::string::npos) << errors;
}

// The receive's index cannot be written while the mailbox window shows 受信:
// the two mails stay on the provider and the list, its count and the caption
// stay as they were (a row shown for a mail that was never stored would open
// an empty body). Once the index can be written they arrive and show.
TEST_F(KivoMailOnADisplay, AMailWhoseRowCannotBeWrittenNeverShowsInTheList) {
    kivotest::XScreen screen(display.name());
    QString missing;
    ASSERT_NE(TwoMailsReceived(screen, missing), 0u) << missing.toStdString();
    const auto shows = [&](int count) {
        const QString caption = MailboxCaption(screen);
        return caption.contains(QStringLiteral("受信")) && caption.endsWith(QStringLiteral(" ： %1］").arg(count));
    };
    ASSERT_TRUE(EventWait::until([&] { return shows(2); }, kivotest::kRoadWaitMs))
        << MailboxCaption(screen).toStdString();

    for (int i = 3; i <= 4; ++i) dovecot.addMail(QStringLiteral("taro"), JisMail(i));
    const QString index = folder.file(QStringLiteral("受信/RecvMail.inf"));
    const QString told = ReceiveTexts::kIndexNotWritten + index + QStringLiteral("（読み取り専用のディスクです）");
    {
        kivotest::ReadOnlyFile readOnly(index);
        if (!readOnly.skip().isEmpty()) GTEST_SKIP() << readOnly.skip().toStdString();
        // The box that tells it is asked of the X server after anything the
        // first mail's filing did to the caption. A request that comes while
        // the first run still closes is ignored: asked again until it shows.
        xcb_window_t box = 0;
        ASSERT_TRUE(ReceiveUntil([&] { return (box = screen.find(QStringLiteral("確認"))) != 0; }))
            << station.standardError().toStdString();
        EXPECT_TRUE(shows(2)) << MailboxCaption(screen).toStdString();
        // Both mails were tried: each failure is in the warning log.
        ASSERT_TRUE(EventWait::until([&] { return station.standardError().count(told) >= 2; }, kRunMs))
            << station.standardError().toStdString();
        EXPECT_TRUE(shows(2)) << MailboxCaption(screen).toStdString();
        kivotest::KeepShot(kivotest::XServerShot(display.name()), QStringLiteral("kivomail-index-not-written.png"));
        EXPECT_EQ(dovecot.mailCountOf("taro"), 2);
        EXPECT_TRUE(EventWait::until([&] { return StoredCount() == 2; }, kRunMs));
        ASSERT_TRUE(screen.activate(box));
        ASSERT_TRUE(screen.key(XK_Return));
        ASSERT_TRUE(EventWait::until([&] { return screen.find(QStringLiteral("確認")) == 0; }, kivotest::kRoadWaitMs));
    }
    ASSERT_TRUE(ReceiveUntil([&] { return dovecot.mailCountOf("taro") == 0; })) << dovecot.log().toStdString();
    ASSERT_TRUE(EventWait::until([&] { return StoredCount() == 4; }, kivotest::kRoadWaitMs));
    EXPECT_TRUE(EventWait::until([&] { return shows(4); }, kivotest::kRoadWaitMs))
        << MailboxCaption(screen).toStdString();
    CheckReceiveBox({Sha(JisMail(1)), Sha(JisMail(2)), Sha(JisMail(3)), Sha(JisMail(4))}, true);
}

// A family member logs out while the station runs and its display goes
// away, a mail open in the viewer. The station ends by itself as at its own
// end: the mail opened is marked read in the saved index (a change still to
// be saved when the display went), the viewer and the engine end with it,
// its state says it ended and no work files are left; nothing faults on the
// way down.
TEST_F(KivoMailOnADisplay, LosingTheDisplayEndsTheStationAsItsOwnEndDoes) {
    kivotest::XScreen screen(display.name());
    const xcb_window_t mailbox = StartWithTwoMails(screen);
    ASSERT_NE(mailbox, 0u) << "no mailbox window; the screen has: " << screen.titles().join(" | ").toStdString()
                           << station.standardError().toStdString();
    Receive();
    ASSERT_TRUE(EventWait::until([&] { return dovecot.mailCountOf("taro") == 0; }, kRunMs)) << dovecot.log().toStdString();
    ASSERT_TRUE(EventWait::until([&] { return StoredCount() == 2; }, kivotest::kRoadWaitMs));
    ASSERT_NE(EngineOfThisStation(), 0);

    // A companion asks for a mail to be shown: the viewer opens it and the
    // station marks it read.
    const QString opened = Files(QStringLiteral("受信")).value(0);
    ASSERT_FALSE(opened.isEmpty());
    CompanionRecord record;
    record.Kind = ChannelWord::Mail;
    record.FilePath = folder.file(QStringLiteral("受信/") + opened);
    record.OptionText = opened;
    KivoMapWindow asking;
    ASSERT_TRUE(QOR_Module::ChannelUseSet(SlotFace, &asking));
    ASSERT_TRUE(QOR_Module::ChannelDataSet(
        SlotFace, QStringLiteral("Tran\t") + QOR_Module::CompanionRecordMake(ChannelWord::Mail, record), SlotMain));
    ASSERT_TRUE(
        EventWait::until([&] { return screen.find(QStringLiteral("家族のお知らせ")) != 0; }, kivotest::kRoadWaitMs))
        << "no viewer window; the screen has: " << screen.titles().join(" | ").toStdString();
    QOR_Module::ChannelClose(SlotFace);

    // The pointer crosses the mailbox window right before the display goes.
    screen.crossPointer(mailbox);
    display.end();
    ASSERT_TRUE(station.waitForExit(kivotest::kRoadWaitMs)) << "KivoMail did not end";
    const std::string errors = station.standardError().toStdString();
    EXPECT_FALSE(station.crashed()) << errors;
    EXPECT_TRUE(station.exitCode() == 0 || station.exitCode() == 1) << station.exitCode() << "\n" << errors;
    EXPECT_EQ(errors.find("AddressSanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
    EXPECT_TRUE(EventWait::until([] { return EngineOfThisStation() == 0; }, kivotest::kRoadWaitMs))
        << "the engine still runs";
    EXPECT_TRUE(EventWait::until([] { return kivotest::StationProgramProcess(QStringLiteral("QOR_MailH")) == 0; },
                                 kivotest::kRoadWaitMs))
        << "the viewer still runs";
    CheckReceiveBox({Sha(JisMail(1)), Sha(JisMail(2))}, true);
    Table received;
    AllDEF::SetTableColumns(TableKinds::kMail, received);
    LVBaseModule::LoadTableFile(received, TableFileName(MailBoxes::kReceive), 100, 0);
    const int row = LVBaseModule::FindRow(received, MailRow::kMessageId, opened, 0);
    ASSERT_GT(row, 0);
    EXPECT_FALSE(received.cell(row, MailRow::kLastAccess).isEmpty()) << "the mail opened is not marked read";
    EXPECT_EQ(SettingsStore::GetSetting(S::kApp, S::kSection, S::kProgramState, "<none>"), QStringLiteral("0"))
        << "the station did not say it ended";
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("WORK"))).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        << "work files were left";
}

// 読み上げ asked by a companion while speech is off (the station's
// default): the station says where speech is switched on; a click on the
// small box of 「Dtalkを使用する」 ticks it; after 確定 the same request starts
// the speech reader.
TEST_F(KivoMailOnADisplay, SpeechOffIsSaidAndSwitchedOnInTheMailCheckSettings) {
    Accounts();
    ASSERT_TRUE(Start()) << station.standardError().toStdString();
    kivotest::XScreen screen(display.name());
    QString missing;
    const xcb_window_t mailbox = MailboxDrawn(screen, missing);
    ASSERT_NE(mailbox, 0u) << missing.toStdString();

    // The viewer's 読み上げ, as its slot sends it.
    KivoMapWindow viewer;
    ASSERT_TRUE(QOR_Module::ChannelUseSet(SlotMailH, &viewer));
    const QString speak = QStringLiteral("Tran\tSpeak\t") + folder.file(QStringLiteral("受信/mail")) +
                          QStringLiteral("\t0\t\t0\t\t\t\t\t0");
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMailH, speak, SlotMain));
    xcb_window_t box = 0;
    ASSERT_TRUE(
        EventWait::until([&] { return (box = screen.find(QStringLiteral("確認"))) != 0; }, kivotest::kRoadWaitMs))
        << screen.titles().join(" | ").toStdString();
    const QRect boxPlace = screen.shownPlace(box);
    ASSERT_FALSE(boxPlace.isEmpty()) << "the box is not drawn";
    kivotest::KeepShot(screen.pixels(boxPlace), QStringLiteral("kivomail-speech-off.png"));
    EXPECT_TRUE(screen.whole().contains(boxPlace)) << "the box fits the screen: " << boxPlace.x() << "," << boxPlace.y()
                                                   << " " << boxPlace.width() << "x" << boxPlace.height();
    EXPECT_EQ(KivoMapActiveChk(SlotSpeak), 0) << "the reader is not started";
    ASSERT_TRUE(screen.activate(box));
    ASSERT_TRUE(screen.key(XK_Return));
    ASSERT_TRUE(EventWait::until([&] { return screen.find(QStringLiteral("確認")) == 0; }, kivotest::kRoadWaitMs));

    // ﾌｧｲﾙ(&F) → 設定(&M): two entries share "M", the first is chosen and
    // Return takes it.
    const xcb_window_t menu = screen.openMenu(mailbox, XK_f, {XK_Alt_L});
    ASSERT_NE(menu, 0u) << "the file menu did not open";
    ASSERT_TRUE(screen.menuKey(menu, XK_m)) << "M chose no entry";
    ASSERT_TRUE(screen.key(XK_Return));
    xcb_window_t settings = 0;
    ASSERT_TRUE(EventWait::until([&] { return (settings = screen.find(QStringLiteral("メールチェック設定"))) != 0; },
                                 kivotest::kRoadWaitMs))
        << screen.titles().join(" | ").toStdString();
    const QRect place = screen.shownPlace(settings);
    ASSERT_FALSE(place.isEmpty()) << "the settings window is not drawn";
    // The page 音声 by its tab, then the box of 「Dtalkを使用する」 itself.
    const bool shownOff = SpeechPageShownOff(screen, place);
    if (!shownOff) kivotest::KeepShot(screen.pixels(screen.whole()), QStringLiteral("kivomail-speech-page-at-first.png"));
    ASSERT_TRUE(shownOff) << "the page 音声 is not shown with its box off";
    const auto darkInBox = [&] { return DarkInSpeechBox(screen, place); };
    // 確定 is on only while the page holds a change.
    const QRect apply(place.topLeft() + QPoint(336 - 30, 364 - 10), QSize(60, 20));
    const QImage applyOff = screen.pixels(apply);
    screen.click(place.topLeft() + QPoint(38, 65));
    EXPECT_TRUE(EventWait::until([&] { return darkInBox() > 0; }, kivotest::kRoadWaitMs)) << "the box is ticked";
    ASSERT_TRUE(screen.waitForChange(apply, applyOff)) << "確定 is not on";
    kivotest::KeepShot(screen.pixels(place), QStringLiteral("kivomail-speech-page.png"));
    // 確定, then 終了 of the settings window.
    screen.click(place.topLeft() + QPoint(336, 364));
    ASSERT_TRUE(EventWait::until([&] { return screen.pixels(apply) == applyOff; }, kivotest::kRoadWaitMs))
        << "確定 took nothing";
    screen.click(place.topLeft() + QPoint(433, 404));
    ASSERT_TRUE(EventWait::until([&] { return screen.find(QStringLiteral("メールチェック設定")) == 0; },
                                 kivotest::kRoadWaitMs));

    // The same request now reaches the speech reader.
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMailH, speak, SlotMain));
    EXPECT_TRUE(EventWait::until([&] { return KivoMapActiveChk(SlotSpeak) != 0; }, kivotest::kRoadWaitMs))
        << "the reader is started";
    // Nothing more is said by the station (the reader itself may tell that
    // this machine plays no sound).
    for (const xcb_window_t box : screen.findAll(QStringLiteral("確認")))
        EXPECT_NE(screen.processOf(box), station.processId()) << "the station says more";
    QOR_Module::ChannelClose(SlotMailH);
}

// 伝言板 on a new station, whose board address is still the placeholder:
// the family is told in Japanese where the address goes, and no browser
// opens on the placeholder.
TEST_F(KivoMailOnADisplay, TheMessageBoardWithoutItsAddressSaysSo) {
    Accounts();
    ASSERT_TRUE(Start()) << station.standardError().toStdString();
    kivotest::XScreen screen(display.name());
    QString missing;
    const xcb_window_t mailbox = MailboxDrawn(screen, missing);
    ASSERT_NE(mailbox, 0u) << missing.toStdString();
    // ﾌｧｲﾙ(&F) → 伝言板アクセス(&B).
    ASSERT_NE(screen.openMenu(mailbox, XK_f, {XK_Alt_L}), 0u) << "the file menu did not open";
    ASSERT_TRUE(screen.key(XK_b));
    xcb_window_t box = 0;
    ASSERT_TRUE(
        EventWait::until([&] { return (box = screen.find(QStringLiteral("確認"))) != 0; }, kivotest::kRoadWaitMs))
        << "nothing said; the screen has: " << screen.titles().join(" | ").toStdString();
    const QRect boxPlace = screen.shownPlace(box);
    ASSERT_FALSE(boxPlace.isEmpty()) << "the box is not drawn";
    kivotest::KeepShot(kivotest::XServerShot(display.name()), QStringLiteral("kivomail-board-not-set.png"));
    EXPECT_TRUE(screen.whole().contains(boxPlace));
    EXPECT_EQ(screen.find(QStringLiteral("伝言板")), 0u) << "the board opened on the placeholder";
    ASSERT_TRUE(screen.activate(box));
    ASSERT_TRUE(screen.key(XK_Return));
    ASSERT_TRUE(EventWait::until([&] { return screen.find(QStringLiteral("確認")) == 0; }, kivotest::kRoadWaitMs));
}

// ﾌｧｲﾙ → ｱｶｳﾝﾄ新規登録 → 登録 while the data folder's disk is full: the
// dialog stays open and its message says why the account was not saved;
// the warning log has it too.
TEST_F(KivoMailOnADisplay, ANewAccountOnAFullDiskSaysWhyItWasNotSaved) {
    const QString why = DataOnSmallDisk();
    if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(Start()) << station.standardError().toStdString();
    kivotest::XScreen screen(display.name());
    QString missing;
    const xcb_window_t mailbox = MailboxDrawn(screen, missing);
    ASSERT_NE(mailbox, 0u) << missing.toStdString();
    // ﾌｧｲﾙ(&F) → ｱｶｳﾝﾄ新規登録(&A).
    ASSERT_NE(screen.openMenu(mailbox, XK_f, {XK_Alt_L}), 0u) << "the file menu did not open";
    ASSERT_TRUE(screen.key(XK_a));
    xcb_window_t dialog = 0;
    ASSERT_TRUE(EventWait::until([&] { return (dialog = screen.find(QStringLiteral("アカウント新規登録画面"))) != 0; },
                                 kivotest::kRoadWaitMs))
        << screen.titles().join(" | ").toStdString();
    ASSERT_FALSE(screen.shownPlace(dialog).isEmpty()) << "the dialog is not drawn";
    ASSERT_TRUE(screen.activate(dialog));
    ASSERT_TRUE(EventWait::until([&] { return screen.hasFocus(dialog); }, kivotest::kRoadWaitMs))
        << "the dialog has no focus";
    // From the SMTP server on, in the dialog's order: POP3 server, domain,
    // user, password, the two ports (a field reached by Tab is all selected).
    for (const QString& field : {QStringLiteral("smtp.other.jp"), QStringLiteral("pop.other.jp"),
                                 QStringLiteral("other.jp"), QStringLiteral("hanako"), QStringLiteral("pw9"),
                                 QStringLiteral("25"), QStringLiteral("110")}) {
        if (field != QStringLiteral("smtp.other.jp")) {
            ASSERT_TRUE(screen.key(XK_Tab));
        }
        ASSERT_TRUE(screen.type(field));
    }
    const QString accountFile = dataDisk->file(QStringLiteral("acount.ini"));
    const QByteArray accountsBefore = FileBytes(accountFile);
    ASSERT_TRUE(dataDisk->fill());
    // 登録 is the default button.
    ASSERT_TRUE(screen.key(XK_Return));
    xcb_window_t box = 0;
    ASSERT_TRUE(
        EventWait::until([&] { return (box = screen.find(QStringLiteral("確認"))) != 0; }, kivotest::kRoadWaitMs))
        << screen.titles().join(" | ").toStdString() << station.standardError().toStdString();
    const QString told = QStringLiteral("アカウント情報を保存できませんでした！（ディスクがいっぱいです）");
    EXPECT_TRUE(EventWait::until([&] { return station.standardError().contains(told); }, kivotest::kRoadWaitMs))
        << station.standardError().toStdString();
    ASSERT_FALSE(screen.shownPlace(box).isEmpty()) << "the box is not drawn";
    kivotest::KeepShot(kivotest::XServerShot(display.name()), QStringLiteral("kivomail-new-account-full-disk.png"));
    ASSERT_TRUE(screen.activate(box));
    ASSERT_TRUE(screen.key(XK_Return));
    ASSERT_TRUE(EventWait::until([&] { return screen.find(QStringLiteral("確認")) == 0; }, kivotest::kRoadWaitMs));
    EXPECT_NE(screen.find(QStringLiteral("アカウント新規登録画面")), 0u) << "the dialog stays open";
    EXPECT_EQ(FileBytes(accountFile), accountsBefore);
}

// A family member registers the sender of a mail that waits under 未処理 →
// 未登録, through the list menu's ﾕｰｻﾞｰ登録（編集）: the user dialog opens for
// the sender, 登録 saves the user, the mail leaves the list, and the
// question whether the change goes to every received and sent mail is
// answered はい: both of the sender's mails then belong to the user in the
// saved index, and 未登録 is empty.
TEST_F(KivoMailOnADisplay, RegisteringAnUntreatedMailsSenderGivesItsMailsTheUser) {
    kivotest::XScreen screen(display.name());
    QString missing;
    const xcb_window_t mailbox = TwoMailsReceived(screen, missing);
    ASSERT_NE(mailbox, 0u) << missing.toStdString();
    const QRect place = screen.shownPlace(mailbox);
    ASSERT_FALSE(place.isEmpty()) << "the mailbox window is not drawn";
    ASSERT_TRUE(screen.activate(mailbox));

    // The tree by its keys (a click on its empty lower part gives it the
    // focus), then the list's second row picked by the arrow.
    screen.click(place.bottomLeft() + QPoint(30, -60));
    ASSERT_TRUE(TreeWalkTo(screen, {QStringLiteral("メール"), QStringLiteral("未処理")}, QStringLiteral("未登録")))
        << MailboxCaption(screen).toStdString();
    const auto unregisteredShow = [&](int count) {
        const QString caption = MailboxCaption(screen);
        return CaptionNode(caption) == QStringLiteral("未登録") && caption.endsWith(QStringLiteral(" ： %1］").arg(count));
    };
    ASSERT_TRUE(EventWait::until([&] { return unregisteredShow(2); }, kivotest::kRoadWaitMs))
        << MailboxCaption(screen).toStdString();
    ASSERT_TRUE(screen.key(XK_Tab));
    ASSERT_TRUE(screen.key(XK_Down));
    kivotest::KeepShot(kivotest::XServerShot(display.name()), QStringLiteral("kivomail-untreated.png"));

    // ﾘｽﾄ操作(&D) → ﾕｰｻﾞｰ登録（編集）(&B).
    ASSERT_NE(screen.openMenu(mailbox, XK_d, {XK_Alt_L}), 0u) << "the list menu did not open";
    ASSERT_TRUE(screen.key(XK_b));
    xcb_window_t dialog = 0;
    ASSERT_TRUE(EventWait::until([&] { return (dialog = screen.find(QStringLiteral("ユーザー新規登録画面"))) != 0; },
                                 kivotest::kRoadWaitMs))
        << screen.titles().join(" | ").toStdString();
    ASSERT_FALSE(screen.shownPlace(dialog).isEmpty()) << "the dialog is not drawn";
    kivotest::KeepShot(kivotest::XServerShot(display.name()), QStringLiteral("kivomail-user-regist.png"));
    ASSERT_TRUE(screen.activate(dialog));
    // 登録 is the default button.
    ASSERT_TRUE(screen.key(XK_Return));
    xcb_window_t box = 0;
    ASSERT_TRUE(
        EventWait::until([&] { return (box = screen.find(QStringLiteral("確認"))) != 0; }, kivotest::kRoadWaitMs))
        << "no question; the screen has: " << screen.titles().join(" | ").toStdString();
    ASSERT_FALSE(screen.shownPlace(box).isEmpty()) << "the question is not drawn";
    kivotest::KeepShot(kivotest::XServerShot(display.name()), QStringLiteral("kivomail-user-change-question.png"));
    ASSERT_EQ(screen.find(QStringLiteral("ユーザー新規登録画面")), 0u) << "the dialog closed; what was said: "
                                                                   << station.standardError().toStdString();
    // はい is the default.
    ASSERT_TRUE(screen.activate(box));
    ASSERT_TRUE(screen.key(XK_Return));

    const auto userId = [&] {
        Table read;
        return Rows(QStringLiteral("user.ini"), TableKinds::kUser, read) == 1 ? read.cell(1, UserRow::kUserId) : QString();
    };
    QString id;
    ASSERT_TRUE(EventWait::until([&] { return !(id = userId()).isEmpty(); }, kivotest::kRoadWaitMs))
        << "the user was saved";
    const auto ownedRows = [&] {
        Table received;
        Rows(QStringLiteral("受信/RecvMail.inf"), TableKinds::kMail, received);
        int owned = 0;
        for (int r = 1; r <= received.rowCount(); ++r) owned += received.cell(r, MailRow::kUserInfo) == id;
        return owned;
    };
    EXPECT_TRUE(EventWait::until([&] { return ownedRows() == 2; }, kivotest::kRoadWaitMs))
        << "the user's mails: " << ownedRows();
    EXPECT_TRUE(EventWait::until([&] { return unregisteredShow(0); }, kivotest::kRoadWaitMs))
        << MailboxCaption(screen).toStdString();
}

// 確定 in the mail-check settings while the settings folder cannot be
// written: the family hears it then, with the cause, while the settings
// window is open, not only at the program's end.
TEST_F(KivoMailOnADisplay, ConfirmedSettingsThatCannotBeWrittenAreToldAtOnce) {
    const QString why = SettingsOnSmallDisk();
    if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
    Accounts();
    ASSERT_TRUE(Start()) << station.standardError().toStdString();
    kivotest::XScreen screen(display.name());
    QString missing;
    const xcb_window_t mailbox = MailboxDrawn(screen, missing);
    ASSERT_NE(mailbox, 0u) << missing.toStdString();
    // ﾌｧｲﾙ(&F) → 設定(&M), as a family member opens it.
    const xcb_window_t menu = screen.openMenu(mailbox, XK_f, {XK_Alt_L});
    ASSERT_NE(menu, 0u) << "the file menu did not open";
    ASSERT_TRUE(screen.menuKey(menu, XK_m)) << "M chose no entry";
    ASSERT_TRUE(screen.key(XK_Return));
    xcb_window_t settings = 0;
    ASSERT_TRUE(EventWait::until([&] { return (settings = screen.find(QStringLiteral("メールチェック設定"))) != 0; },
                                 kivotest::kRoadWaitMs))
        << screen.titles().join(" | ").toStdString();
    const QRect place = screen.shownPlace(settings);
    ASSERT_FALSE(place.isEmpty()) << "the settings window is not drawn";
    ASSERT_TRUE(settingsDisk->readOnly());
    // The page 音声, its box 「Dtalkを使用する」, then 確定 once it is on.
    ASSERT_TRUE(SpeechPageShownOff(screen, place)) << "the page 音声 is not shown with its box off";
    const QRect apply(place.topLeft() + QPoint(336 - 30, 364 - 10), QSize(60, 20));
    const QImage applyOff = screen.pixels(apply);
    screen.click(place.topLeft() + QPoint(38, 65));
    ASSERT_TRUE(screen.waitForChange(apply, applyOff)) << "確定 is not on";
    screen.click(place.topLeft() + QPoint(336, 364));
    const QString told = QString::fromUtf16(BaseModule::Texts::kSettingsNotSaved) +
                         SettingsStore::SettingsFilePath(S::kApp) + QStringLiteral("（読み取り専用のディスクです）");
    xcb_window_t box = 0;
    ASSERT_TRUE(
        EventWait::until([&] { return (box = screen.find(QStringLiteral("確認"))) != 0; }, kivotest::kRoadWaitMs))
        << screen.titles().join(" | ").toStdString() << station.standardError().toStdString();
    EXPECT_TRUE(EventWait::until([&] { return station.standardError().contains(told); }, kivotest::kRoadWaitMs))
        << station.standardError().toStdString();
    EXPECT_NE(screen.find(QStringLiteral("メールチェック設定")), 0u) << "told while the settings are open";
    ASSERT_FALSE(screen.shownPlace(box).isEmpty()) << "the box is not drawn";
    kivotest::KeepShot(kivotest::XServerShot(display.name()), QStringLiteral("kivomail-settings-not-written.png"));
    ASSERT_TRUE(screen.activate(box));
    ASSERT_TRUE(screen.key(XK_Return));
    ASSERT_TRUE(EventWait::until([&] { return screen.find(QStringLiteral("確認")) == 0; }, kivotest::kRoadWaitMs))
        << "told once: " << screen.titles().join(" | ").toStdString();
}

}  // namespace
