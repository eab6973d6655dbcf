#include "foundation/tables/table.h"
#include "maillib/companions/companion_texts.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "platform/event_wait.h"
#include "proxy/ports.h"
#include "proxy/receive/receive_line_handlers.h"
#include "proxy/intake/station_companion_services.h"
#include "proxy/local_servers/local_server_handlers.h"
#include "proxy/notice/new_mail_notify.h"
#include "proxy/ui/front_request.h"
#include "proxy/ui/log_form.h"
#include "proxy/ui/proxy_form.h"
#include "proxy/ui/proxy_toolbar.h"
#include "proxy/ui/tray_icon.h"
#include "proxy/ui/tray_menu.h"
#include "store/tree/tree_window.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/store/store_ports_scope.h"

#include <gtest/gtest.h>

#include <QAction>

#include <functional>
#include <memory>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Add and Modify append to the same list, so tips.last() is the tip set most recently and the
// list's size tells whether a further call was made.
class RecordingTray : public TrayIcon {
public:
    bool Add(const QIcon&, const QString& tip) override {
        tips << tip;
        return true;
    }
    void Modify(const QIcon&, const QString& tip) override { tips << tip; }
    void Delete() override {}
    QStringList tips;
};

// Overrides just the two runs with counters. Other calls, such as MailboxShow in the detail
// request test, still go through StationCompanionServices.
class TrayRecordingServices : public StationCompanionServices {
public:
    void ReceiveRun() override { ++receives; }
    void SendRun() override { ++sends; }
    int receives = 0;
    int sends = 0;
};

// Records the mailbox window's show and hide requests while it lives.
class MailboxShowRecorder {
public:
    MailboxShowRecorder() : saved_(InstalledProxyPorts()) {
        ProxyPorts ports = saved_;
        // Replaces one entry in a copy of the installed ports, so the others keep working. The
        // lambda holds this, so the recorder must stay where it is until its destructor has put
        // the saved ports back.
        ports.mailboxWindowShow = [this](int value) {
            shown << value;
            return quint64(0);
        };
        InstallProxyPorts(ports);
    }
    ~MailboxShowRecorder() { InstallProxyPorts(saved_); }
    // A copy would restore the ports a second time, and the installed lambda would still write to
    // the first object's list.
    MailboxShowRecorder(const MailboxShowRecorder&) = delete;
    MailboxShowRecorder& operator=(const MailboxShowRecorder&) = delete;
    QList<int> shown;

private:
    ProxyPorts saved_;
};

// The main window without its start-up: its controls, the tray and the
// companions started from the stand-ins' folder.
class TrayFormTest : public ::testing::Test {
protected:
    // Runs after the members are constructed, so the form already exists here but has no toolbar
    // until ToolbarSetUp.
    void SetUp() override {
        // The table array is indexed by box number, which is why it has 12 places although boxes 4
        // to 10 are not registered.
        for (int box : {0, 1, 2, 3, 11}) {
            AllDEF::SetTableColumns(TableKinds::kMail, tables[box]);
            RegisterTable(box, &tables[box]);
            // The folder has to exist first: opening for writing creates a missing file, but not a
            // missing directory. The result is an empty table file for the box.
            QDir().mkpath(MailBoxPath(box));
            QFile f(TableFileName(box));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        form.ToolbarSetUp();
        ProxyModule::MainFormPortSet(&form);
    }
    // The registry holds plain pointers into the fixture's array, so they are cleared before the
    // tables are destroyed with the fixture.
    void TearDown() override {
        for (int box : {0, 1, 2, 3, 11}) RegisterTable(box, nullptr);
    }

    // The order of these members matters: engine refers to localServers, and form refers to tray,
    // engine and services. Destruction runs in reverse, so the form goes before what it uses.
    kivotest::MainSide main;
    Table tables[12];
    RecordingTray tray;
    LocalServerHandlers localServers;
    ReceiveLineHandlers engine{localServers};
    TrayRecordingServices services;
    ProxyForm form{tray, engine, services};
};

TEST_F(TrayFormTest, TheToolbarHasItsNineButtonsInOrder) {
    const struct {
        const char* key;
        bool check;
        const char* picture;
        const char* tip;
    } buttons[] = {
        {"TopMode", true, "FRONT", "前面表示解除"},
        {"FileSave", true, "SAVE", "メールの変更内容／自動更新をファイルに書込む"},
        {"Regist", true, "REGIST", "設定変更"},
        {"", false, "", ""},
        {"PopUpMail", true, "PREVIEW", "受信メール表示"},
        {"DetailMail", true, "EXPLORER", "メール詳細表示"},
        {"MailLog", true, "LOG", "通信ログ表示"},
        {"", false, "", ""},
        {"Help", false, "HELP", "ヘルプ"},
    };
    ASSERT_EQ(form.Toolbar->count(), 9);
    for (int i = 1; i <= 9; ++i) {
        const auto& b = buttons[i - 1];
        QAction* a = form.Toolbar->button(i);
        EXPECT_EQ(a->isSeparator(), *b.key == 0) << i;
        // A separator has no key, picture or tip to compare, but it does take up a position in the
        // 1-based numbering.
        if (a->isSeparator()) continue;
        EXPECT_EQ(form.Toolbar->key(i), QString::fromUtf8(b.key));
        EXPECT_EQ(a->isCheckable(), b.check) << b.key;
        EXPECT_EQ(form.Toolbar->pictureKey(QString::fromUtf8(b.key)), QString::fromUtf8(b.picture));
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(b.tip));
    }
}

TEST_F(TrayFormTest, TheTrayMenuHasItsItemsInOrder) {
    QStringList shown;
    for (QAction* a : form.M_S->actions())
        if (a->isVisible()) shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(shown, (QStringList{"詳細表示(&D)", "詳細非表示(&H)", "通信ログ表示(&L)", "-", "簡易表示(&K)", "-", "ﾒｰﾙ受信(&R)",
                                  "ﾒｰﾙ送信(&S)", "ﾒｰﾙ新規作成(&N)", "-", "ﾒｰﾙ環境設定(&W)", "-", "終了(&X)"}));
    // The list above leaves out hidden actions, so entries that must stay hidden need their own
    // check.
    EXPECT_FALSE(form.M_S->M_S_Main[0]->isVisible());
    EXPECT_FALSE(form.M_S->M_S_Main[1]->isVisible());
    EXPECT_EQ(form.M_S->title(), QStringLiteral("設定"));
    QStringList sub;
    for (QAction* a : form.M_S->M_S_Popup->actions()) sub << a->text();
    EXPECT_EQ(sub, (QStringList{"受信ﾒｰﾙ表示", "受信済ﾒｰﾙ表示", "送信ﾒｰﾙ表示", "送信済ﾒｰﾙ表示"}));
}

// The notice for 読み上げ while speech is off leads the family through the
// tray menu's entries by their names as the menu shows them.
TEST_F(TrayFormTest, TheSpeechOffNoticeNamesOnlyEntriesOfTheTrayMenu) {
    QStringList entries;
    // The access key is cut from the end, so "終了(&X)" becomes "終了". text() returns a copy, and the
    // menu's own entry keeps its key.
    for (QAction* a : form.M_S->actions())
        if (a->isVisible() && !a->isSeparator()) entries << a->text().remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
    const QString notice = CompanionTexts::kSpeechOff;
    const qsizetype tray = notice.indexOf(QStringLiteral("トレイ"));
    ASSERT_GE(tray, 0);
    // Takes the text from トレイ up to the next "、または", so names quoted for the other way are not
    // looked for in the tray menu.
    const QString trayWay = notice.mid(tray, notice.indexOf(QStringLiteral("、または"), tray) - tray);
    QStringList named;
    for (const auto& m : QRegularExpression(QStringLiteral("「([^」]+)」")).globalMatch(trayWay)) named << m.captured(1);
    // With no quoted name the loop below would check nothing and the test would pass.
    ASSERT_FALSE(named.isEmpty()) << trayWay.toStdString();
    for (const QString& name : named) EXPECT_TRUE(entries.contains(name)) << name.toStdString();
}

TEST_F(TrayFormTest, OpeningTheListMenuEnablesTheBoxesWithMail) {
    tables[1].addRow("t");
    tables[3].addRow("t");
    form.M_S->PopupOpening();
    EXPECT_FALSE(form.M_S->M_S_Popup_Sub[0]->isEnabled());
    EXPECT_TRUE(form.M_S->M_S_Popup_Sub[1]->isEnabled());
    EXPECT_FALSE(form.M_S->M_S_Popup_Sub[2]->isEnabled());
    EXPECT_TRUE(form.M_S->M_S_Popup_Sub[3]->isEnabled());
    // Box 0 itself is still empty here, so its entry can only be enabled through the row in box
    // 11. PopupOpening is called again because the state is worked out as the menu opens.
    tables[11].addRow("spam");
    form.M_S->PopupOpening();
    EXPECT_TRUE(form.M_S->M_S_Popup_Sub[0]->isEnabled()) << "held spam counts for the receive list";
}

TEST_F(TrayFormTest, TopModeTogglesPictureAndTip) {
    QAction* top = form.Toolbar->button(QStringLiteral("TopMode"));
    top->trigger();
    EXPECT_EQ(form.options.topMost, 1);
    EXPECT_EQ(form.Toolbar->pictureKey("TopMode"), QStringLiteral("BACK"));
    EXPECT_EQ(top->toolTip(), QStringLiteral("通常表示に戻す"));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    top->trigger();
    EXPECT_EQ(form.options.topMost, 0);
    EXPECT_EQ(form.Toolbar->pictureKey("TopMode"), QStringLiteral("FRONT"));
    // Switching back gives a different tip from the one a freshly built toolbar shows, "前面表示解除",
    // though the picture is FRONT in both cases.
    EXPECT_EQ(top->toolTip(), QStringLiteral("常に手前に表示する"));
}

TEST_F(TrayFormTest, TrayEvents) {
    // New mail blinks; the left button stops it, presses the mailbox
    // window's button and shows the window.
    auto recorder = std::make_unique<MailboxShowRecorder>();
    // Refers into the recorder, so it must not be read after the reset below.
    const QList<int>& shown = recorder->shown;
    tables[0].addRow("t");
    // The notice state is reached through a static call and can hold a count from earlier work, so
    // the test sets its own starting value.
    NewMailNotice::State().lastRecvCount = 0;
    form.FlashTimer().setEnabled(true);
    NewMailNotice::NewMailNotify(0, 0);
    // An interval of 1000 shows that blinking has begun; without it, the 0 expected after the
    // click would prove nothing.
    ASSERT_EQ(form.FlashTimer().interval(), 1000);
    form.TrayMouseMessage(513);
    EXPECT_EQ(form.FlashTimer().interval(), 0);
    EXPECT_EQ(form.trayPictureKey(), QStringLiteral("MAILNRECV"));
    EXPECT_EQ(form.Toolbar->value("DetailMail"), 1);
    EXPECT_EQ(shown, QList<int>{1});
    recorder.reset();

    form.TrayMouseMessage(515);
    EXPECT_FALSE(form.M_S->isVisible()) << "a double click does nothing more";
    form.TrayMouseMessage(516);
    EXPECT_TRUE(EventWait::until([&] { return form.M_S->isVisible(); }, 2000));
    form.M_S->close();

    // The pointer on the icon: the tip shows the caption already and an
    // unchanged tip is not set again.
    form.CaptionSet(QStringLiteral("Kivo Ｍａｉｌ[7分前]"));
    // Counted after CaptionSet, so the tip set by the new caption is included and just a further
    // call would change the size.
    const int before = int(tray.tips.size());
    form.TrayMouseMessage(512);
    ASSERT_EQ(tray.tips.size(), before);
    EXPECT_EQ(tray.tips.last(), QStringLiteral("Kivo Ｍａｉｌ[7分前]"));
}

TEST_F(TrayFormTest, TheTipFollowsTheCaption) {
    // As the minute work sets it, with no pointer over the icon.
    form.CaptionSet(QStringLiteral("Kivo Ｍａｉｌ[1分前]"));
    // last() on an empty list is not allowed, so a missing tip has to end the test here.
    ASSERT_FALSE(tray.tips.isEmpty());
    EXPECT_EQ(tray.tips.last(), QStringLiteral("Kivo Ｍａｉｌ[1分前]"));
}

TEST_F(TrayFormTest, TheTrayOpensTheLogWindow) {
    form.LogFormLoad();
    LogForm* log = form.logForm();
    ASSERT_NE(log, nullptr);
    EXPECT_FALSE(log->isVisible());
    form.M_S->M_S_Log->trigger();
    EXPECT_TRUE(log->isVisible());
    EXPECT_EQ(form.Toolbar->value("MailLog"), 1);
    log->close();  // only hides it and releases the button
    EXPECT_FALSE(log->isVisible());
    EXPECT_EQ(form.Toolbar->value("MailLog"), 0);
    // The flag is up just while the window is deleted, then lowered, because the run state
    // outlives this test.
    MainRun::State().endingFlag = 1;
    delete log;
    MainRun::State().endingFlag = 0;
}

TEST_F(TrayFormTest, ThePopUpButtonSpringsBackOnAnEmptyReceiveBox) {
    form.Toolbar->button(QStringLiteral("PopUpMail"))->trigger();
    EXPECT_EQ(form.Toolbar->value("PopUpMail"), 0);
    // Gives a wrongly sent request time to arrive before the empty result is believed.
    EventWait::pumpFor(200);
    EXPECT_TRUE(main.took(SlotPopUp).isEmpty());
}

TEST_F(TrayFormTest, MenuItemsReachTheRunsAndTheCompanions) {
    form.M_S->M_S_Mail[0]->trigger();
    form.M_S->M_S_Mail[1]->trigger();
    EXPECT_EQ(services.receives, 1);
    EXPECT_EQ(services.sends, 1);

    form.M_S->M_S_Mail[2]->trigger();  // a new mail in the composer
    ASSERT_TRUE(main.waitComposerTook(1));
    EXPECT_TRUE(main.composerTook().first().startsWith(QStringLiteral("Send\t\t0\t")))
        << main.composerTook().first().toStdString();

    tables[1].addRow("t");
    form.M_S->M_S_Popup_Sub[1]->trigger();
    ASSERT_TRUE(main.waitTook(SlotPopUp, 1));
    // Fields are counted from 0 at the tabs, so 1 is the table's file name. value() gives an empty
    // string past the end, so a short request fails the comparison instead of crashing.
    const QStringList popUp = main.took(SlotPopUp).first().split(QLatin1Char('\t'));
    EXPECT_EQ(popUp.value(1), TableFileName(1));
    EXPECT_EQ(popUp.value(5), QStringLiteral("1"));
}

// The pet's "DETAILREQ" and the main window shown by anyone both end in the
// mailbox window shown and forward, with its button pressed; the main
// window stays hidden.
TEST_F(TrayFormTest, DetailRequestAndTheShownMainWindowBringTheMailboxForward) {
    struct ForwardCase {
        const char* name;
        std::function<void()> ask;
    };
    const ForwardCase cases[] = {
        {"DETAILREQ from the pet", [this] { services.MailboxShow(); }},
        {"the main window shown", [this] { form.show(); }},
    };
    for (const ForwardCase& c : cases) {
        // Made anew for each case, so its list starts empty and the ports are restored before the
        // next one.
        MailboxShowRecorder recorder;
        const QList<int>& shown = recorder.shown;
        // Released first, so the pressed state checked below comes from this case and not the one
        // before.
        form.Toolbar->setValue(QStringLiteral("DetailMail"), 0);
        c.ask();
        EXPECT_TRUE(EventWait::until([&] { return !shown.isEmpty() && !form.isVisible(); }, 3000)) << c.name;
        // The wait above ends at the first show request; this extra time lets a second one arrive,
        // which the exact comparison with {1} would catch.
        EventWait::pumpFor(50);
        EXPECT_EQ(shown, QList<int>{1}) << c.name;
        EXPECT_EQ(form.Toolbar->value("DetailMail"), 1) << c.name;
        EXPECT_FALSE(form.isVisible()) << c.name;
    }
}

// The minute work's midnight call goes on to the mailbox window the store's
// ports hold.
TEST_F(TrayFormTest, MidnightReachesTheMailboxWindow) {
    struct RangeCountingWindow : IdleTreeWindow {
        void treeRangeChange() override { ++changes; }
        int changes = 0;
    } mailbox;
    // Declared after mailbox, so it is destroyed first, while the window its port points to still
    // exists.
    kivotest::StorePortsScope ports{[&mailbox](StorePorts& p) { p.window = &mailbox; }};
    form.TreeRangeChange();
    EXPECT_EQ(mailbox.changes, 1);
}

TEST_F(TrayFormTest, ASecondStartBringsTheWindowInUseForward) {
    QWidget other;
    other.show();
    // The minimized window is a separate widget, not the form, so the test shows that BringForward
    // called on the form reaches other windows of the program.
    other.showMinimized();
    int asked = 0;
    FrontRequest listener;
    ASSERT_TRUE(listener.Listen([&] {
        ++asked;
        form.BringForward();
    }));
    ASSERT_TRUE(FrontRequest::Send());
    ASSERT_TRUE(EventWait::until([&] { return asked == 1; }, 3000));
    EXPECT_FALSE(other.isMinimized());
    EXPECT_TRUE(other.isVisible());
}

}  // namespace
