// The mailbox window's frame without its widgets: settings read once at the
// load and written once at the end, the view mode, closing that only hides,
// the desktop pet's start line and the window commands' work lock.
#include "foundation/files/program_folder.h"
#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/table.h"
#include "mailbox/frame/tree_form.h"
#include "maillib/companions/mailbox_options.h"
#include "maillib/companions/main_options.h"
#include "maillib/regist/regist_prompts.h"
#include "proxy/core/work_lock.h"
#include "store/status/status_msg.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/store/store_ports_scope.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

using kivotest::ScopedEnvironment;

// A window that records what the frame asked of it.
class ScriptedFrameView : public TreeFormView {
public:
    void placeLoad() override { calls << QStringLiteral("placeLoad"); }
    void placeSave() override { calls << QStringLiteral("placeSave"); }
    QSizeF clientSize() const override { return {12000, 9000}; }
    double toolbarHeight() const override { return 500; }
    void splittersPlace(double x, double y) override { splitter = {x, y}; }
    QPointF splitterPosition() const override { return splitter; }
    void treeBuild() override { calls << QStringLiteral("treeBuild"); }
    void barsShow(bool toolbar, bool status) override { bars = {toolbar, status}; }
    void findHistorySet(const QStringList& h) override { history = h; }
    QStringList findHistory() const override { return history; }
    void listViewModeSet(int mode) override { viewMode = mode; }
    int listViewMode() const override { return viewMode; }
    void viewButtonPress(int mode) override { pressed << mode; }
    void receiveOpen() override {
        calls << QStringLiteral("receiveOpen");
        opened = true;
    }
    void listFillQueue(int delayMs) override { queued << delayMs; }
    void openListRefill() override { ++refills; }
    int shownNode() const override { return opened ? kReceiveNode : 0; }
    bool isForeground() const override { return foreground; }
    Table* shownList() override { return &shown; }
    void windowHide() override { calls << QStringLiteral("hide"); }
    void setStatusText(const QString& text) override { status << text; }
    int askYesNo(const QString& text, int defaultButton, int timeOutSeconds) override {
        asked << text;
        askedTimeOut = timeOutSeconds;
        return defaultButton;
    }

    QStringList calls, history, asked, status;
    int askedTimeOut = 0;
    QPointF splitter;
    std::pair<bool, bool> bars{false, false};
    int viewMode = -1;
    QList<int> pressed;
    int refills = 0;
    static constexpr int kReceiveNode = 5;
    bool opened = false;
    bool foreground = true;
    QList<int> queued;
    Table shown;
};

// A settings folder of the test's own, the frame and its window.
class FrameFixture : public ::testing::Test {
protected:
    FrameFixture() {
        settingsEnv.set(settingsDir.path());
        MainRun::State().endingFlag = 0;
        ProxyModule::CancelRequest = 0;
        TreeModule::StatusMsgReset();
    }
    ~FrameFixture() override {
        MainRun::State().endingFlag = 0;
        MainOptions::Current() = ProxyOptions{};
    }
    QString stored(const QString& key) const {
        return SettingsStore::GetSetting(SettingsNames::kAppOstrel, TreeFormStore::kSection, key, QStringLiteral("<none>"));
    }
    void store(const QString& key, const QString& value) const {
        SettingsStore::SaveSetting(SettingsNames::kAppOstrel, TreeFormStore::kSection, key, value);
    }
    QByteArray settingsFile() const {
        QFile file(SettingsStore::SettingsFilePath(SettingsNames::kAppOstrel));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir settingsDir;
    ScopedEnvironment settingsEnv{"KIVO_SETTINGS_DIR"};
    kivotest::TempProgramFolder program;
    ScriptedFrameView view;
    TreeForm form{view};
    kivotest::StorePortsScope ports{[this](StorePorts& p) { p.window = &form; }};
};

TEST_F(FrameFixture, AFirstStartTakesTheDefaultsAndWritesThemOnceAtTheEnd) {
    form.Load(0);
    EXPECT_TRUE(form.loaded());
    EXPECT_EQ(view.splitter, QPointF(12000 * 3 / 10.0, (9000 - 500) * 2 / 5.0));
    const TreeFormSettings& s = form.settings();
    EXPECT_EQ(s.mailShowRange, (std::array<int, 2>{0, 7}));
    EXPECT_EQ(s.packedShowMonths, 12);
    EXPECT_EQ(s.chartUnitCounts, (std::array<int, 3>{30, 15, 12}));
    EXPECT_TRUE(s.treeSpeedMode);
    EXPECT_FALSE(s.findOutWindowMode);
    EXPECT_EQ(view.bars, std::make_pair(true, true));
    EXPECT_EQ(view.viewMode, 2) << "report view";
    EXPECT_FALSE(view.calls.contains(QStringLiteral("receiveOpen"))) << "the list fills after the load";
    EXPECT_EQ(view.queued, QList<int>{0});
    EXPECT_TRUE(view.asked.isEmpty()) << "the last run ended cleanly";
    EXPECT_EQ(view.calls.indexOf(QStringLiteral("treeBuild")), 1) << "after the window place, before the list";
    EXPECT_TRUE(settingsFile().isEmpty()) << "the load writes nothing";

    form.Activate();
    form.Activate();
    EXPECT_EQ(view.pressed, QList<int>{2}) << "DETAIL pressed at the first activation only";
    EXPECT_EQ(view.calls.count(QStringLiteral("receiveOpen")), 1) << "filled as the window showed";

    // The close box only hides; the settings stay unwritten.
    int released = 0;
    TreeFormHooks closingHooks;
    closingHooks.explorerRelease = [&] { ++released; };
    TreeForm closing{view, closingHooks};
    closing.Load(0);
    EXPECT_TRUE(closing.QueryUnload(0));
    EXPECT_EQ(released, 1);
    EXPECT_EQ(view.calls.count(QStringLiteral("hide")), 1);
    EXPECT_TRUE(settingsFile().isEmpty());

    view.splitter = {3000, 4000};
    form.Unload();
    EXPECT_FALSE(form.loaded());
    EXPECT_EQ(MainRun::State().endingFlag, 1);
    struct Expected {
        const char16_t* key;
        const char16_t* value;
    } expected[] = {{u"CrossX", u"3000"}, {u"CrossY", u"4000"}, {u"メール開始日", u"0"}, {u"メール終了日", u"7"},
                    {u"圧縮表示数", u"12"}, {u"チャート週数", u"15"}, {u"表示モード", u"3"},
                    {u"ツリー表示スピードモード", u"True"}, {u"検索結果画面表示モード", u"False"},
                    {u"ツールバー表示", u"True"}, {u"ツリーメール表示項目", u"1111"}, {u"ツリーメール列表示順番", u""},
                    {u"インポートメール表示項目", u"11111"}, {u"ツリーインポート表示項目", u"11111"},
                    {u"気ままなペット名", u"BEAR"}, {u"気ままなペット表示サイズ", u"1"}, {u"検索文字", u""}};
    for (const Expected& e : expected)
        EXPECT_EQ(stored(QString::fromUtf16(e.key)), QString::fromUtf16(e.value)) << QString::fromUtf16(e.key).toStdString();

    // Written once: a second unload, and closing after the end, write nothing.
    const QByteArray once = settingsFile();
    store(QStringLiteral("CrossX"), QStringLiteral("1"));
    form.Unload();
    EXPECT_FALSE(closing.QueryUnload(0)) << "the program is ending: the unload goes on";
    EXPECT_EQ(stored(QStringLiteral("CrossX")), QStringLiteral("1"));
}

TEST_F(FrameFixture, StoredValuesReadBackAndTheViewModeRoundTrips) {
    // Stored view value -> the view the list opens with -> the value stored
    // at the end.
    struct Case {
        const char* stored;
        int viewMode;
        const char* storedAtEnd;
    } cases[] = {{"1", 2, "3"}, {"2", 1, "2"}, {"0", 0, "0"}, {"3", 2, "3"}, {"x", 2, "3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        MainRun::State().endingFlag = 0;
        store(QStringLiteral("表示モード"), QString::fromLatin1(c.stored));
        TreeForm round{view};
        round.Load(0);
        EXPECT_EQ(view.viewMode, c.viewMode);
        round.Activate();
        EXPECT_EQ(view.pressed.last(), c.viewMode);
        round.Unload();
        EXPECT_EQ(stored(QStringLiteral("表示モード")), QString::fromLatin1(c.storedAtEnd));
    }

    // A stored 0 for a chart count reads as its default; "True" only as the
    // exact text; the two kind-8 pairs end up equal, the second read winning.
    store(QStringLiteral("チャート週数"), QStringLiteral("0"));
    store(QStringLiteral("ツールバー表示"), QStringLiteral("true"));
    store(QStringLiteral("ツリーインポート表示項目"), QStringLiteral("1010"));
    store(QStringLiteral("インポートメール表示項目"), QStringLiteral("01101"));
    store(QStringLiteral("検索文字"), QStringLiteral("いぬ;ねこ;;とり;"));
    store(QStringLiteral("CrossX"), QStringLiteral("2500.5"));
    MainRun::State().endingFlag = 0;
    TreeForm again{view};
    again.Load(0);
    EXPECT_EQ(again.settings().chartUnitCounts[1], 15);
    EXPECT_EQ(view.bars.first, false);
    EXPECT_EQ(again.settings().columnsOf(8)->visibility, QStringLiteral("01101"));
    EXPECT_EQ(view.history, (QStringList{QStringLiteral("いぬ"), QStringLiteral("ねこ"), QStringLiteral("とり")}));
    EXPECT_EQ(view.splitter.x(), 2500.5);
    view.history.prepend(QStringLiteral("さかな"));
    again.Unload();
    EXPECT_EQ(stored(QStringLiteral("ツリーインポート表示項目")), QStringLiteral("01101"));
    EXPECT_EQ(stored(QStringLiteral("検索文字")), QStringLiteral("さかな;いぬ;ねこ;とり;"));
    EXPECT_EQ(stored(QStringLiteral("ツールバー表示")), QStringLiteral("False"));
}

TEST_F(FrameFixture, AnUncleanEndAsksForTheRebuild) {
    int rebuilds = 0;
    // A registration question inside the start-up rebuild (a stray archive
    // whose name is taken) closes by itself as the start-up question does.
    static int questionTimeOut = -1;
    RegistPrompts prompts;
    prompts.yesNo = [](const QString&, int seconds) {
        questionTimeOut = seconds;
        return 7;
    };
    InstallRegistPrompts(prompts);
    TreeFormHooks askingHooks;
    askingHooks.consistencyRebuild = [&] {
        ++rebuilds;
        RegistAsk::YesNo(QStringLiteral("既にメールが存在しますが、上書きしますか？"));
    };
    TreeForm asking{view, askingHooks};
    asking.Load(1);
    InstallRegistPrompts({});
    EXPECT_EQ(view.asked, QStringList{TreeForm::kUncleanEndQuestion});
    EXPECT_EQ(rebuilds, 1) << "the default answer runs it";
    EXPECT_EQ(questionTimeOut, view.askedTimeOut);
    EXPECT_GT(questionTimeOut, 0);
    EXPECT_EQ(RegistAsk::QuestionTimeOut(), 0) << "only during the start-up rebuild";
}

// After a clean end, boxes that show damage offer the rebuild as an unclean
// end does; boxes that look whole ask nothing.
TEST_F(FrameFixture, DamagedBoxesAtStartOfferTheRebuild) {
    const QString damage = QStringLiteral("一覧にないメールファイルが1件あります。データの更新を行います。");
    for (const QString& found : {damage, QString()}) {
        SCOPED_TRACE(found.toStdString());
        view.asked.clear();
        int rebuilds = 0;
        TreeFormHooks hooks;
        hooks.consistencyRebuild = [&] { ++rebuilds; };
        hooks.storeDamage = [&] { return found; };
        TreeForm starting{view, hooks};
        starting.Load(0);
        EXPECT_EQ(view.asked, found.isEmpty() ? QStringList() : QStringList{damage});
        EXPECT_EQ(rebuilds, found.isEmpty() ? 0 : 1);
        EXPECT_EQ(starting.ListFillPending(), found.isEmpty()) << "the question finds 受信 shown";
    }
}

// 受信's list is filled after the load, and before anything sees it: a
// routine asking for the shown list, the window showing, F5, or the queued
// fill once no command holds the work lock and no list is being filled.
// Meanwhile no node is shown, so an arrival goes to its box's table only.
TEST_F(FrameFixture, ThePendingListIsFilledBeforeAnythingSeesIt) {
    struct Case {
        const char* name;
        std::function<void(TreeForm&)> act;
        bool filled;       // by the act itself
        QList<int> queued; // the fills asked of the event loop
    };
    const Case cases[] = {
        {"the shown list asked for", [](TreeForm& f) { f.shownList(); }, true, {0}},
        {"an arrival asks the shown node", [](TreeForm& f) { EXPECT_EQ(f.shownNode(), 0); }, false, {0}},
        {"the window shown", [](TreeForm& f) { f.Activate(); }, true, {0}},
        {"F5", [](TreeForm& f) { f.KeyDown(TreeForm::kKeyF5, 0); }, true, {0}},
        {"the queued fill", [](TreeForm& f) { f.QueuedListFill(); }, true, {0}},
        {"the queued fill while a command holds the work lock",
         [](TreeForm& f) {
             ASSERT_EQ(ProxyModule::WorkLockGet(7), -1);
             f.QueuedListFill();
             EXPECT_EQ(ProxyModule::WorkLockState().holder, 7);
         },
         false, {0, TreeForm::kFillRetryMs}},
        {"the queued fill while a list is being filled",
         [](TreeForm& f) {
             f.ListFillingSet(true);
             f.QueuedListFill();
             f.ListFillingSet(false);
         },
         false, {0, TreeForm::kFillRetryMs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProxyModule::WorkLockReset();
        ProxyModule::WorkLockFree(0);
        ScriptedFrameView window;
        TreeForm frame{window};
        frame.Load(0);
        ASSERT_TRUE(frame.ListFillPending());
        ASSERT_EQ(frame.shownNode(), 0);
        c.act(frame);
        EXPECT_EQ(window.calls.count(QStringLiteral("receiveOpen")), c.filled ? 1 : 0);
        EXPECT_EQ(frame.ListFillPending(), !c.filled);
        EXPECT_EQ(window.queued, c.queued);
        EXPECT_EQ(frame.shownNode(), c.filled ? ScriptedFrameView::kReceiveNode : 0);
        // The retry, the lock free again: filled once, whatever came first.
        ProxyModule::WorkLockFree(7);
        frame.QueuedListFill();
        frame.shownList();
        EXPECT_EQ(window.calls.count(QStringLiteral("receiveOpen")), 1);
        EXPECT_EQ(ProxyModule::WorkLockState().freeFlag, -1) << "the fill frees the lock it took";
        EXPECT_FALSE(frame.ListFillPending());
        MainRun::State().endingFlag = 0;
    }
}

TEST_F(FrameFixture, KeysAndTheRefreshThatNeverRunsBesideTheWorkLockHolder) {
    ProxyModule::WorkLockReset();
    ProxyModule::WorkLockFree(0);
    form.Load(0);
    form.QueuedListFill();
    // Esc asks the running command to stop; the key-up drops an unused ask.
    EXPECT_TRUE(form.KeyDown(TreeForm::kKeyEsc, 0));
    EXPECT_EQ(ProxyModule::CancelRequest, -1);
    form.KeyUp(TreeForm::kKeyEsc, 0);
    EXPECT_EQ(ProxyModule::CancelRequest, 0);
    EXPECT_FALSE(form.KeyDown(TreeForm::kKeyF3, TreeForm::kShiftCtrl));
    EXPECT_TRUE(form.ctrlHeld());

    EXPECT_TRUE(form.KeyDown(TreeForm::kKeyF5, 0));
    EXPECT_EQ(view.refills, 1);
    EXPECT_EQ(ProxyModule::WorkLockState().freeFlag, -1) << "freed after the refill";

    // Another owner holds the lock: F5 does nothing, and after the
    // let-through time the command is still dropped, with a status text.
    qint64 now = 1000000;
    ProxyModule::WorkLockTickSourceSet([&] { return now; });
    ASSERT_EQ(ProxyModule::WorkLockGet(7), -1);
    for (qint64 step : {0, 1000, 1500}) {
        now += step;
        form.KeyDown(TreeForm::kKeyF5, 0);
    }
    EXPECT_EQ(view.refills, 1);
    EXPECT_EQ(ProxyModule::WorkLockState().holder, 7);
    EXPECT_EQ(view.status, QStringList{TreeForm::kBusyText});
    ProxyModule::WorkLockFree(7);
    form.KeyDown(TreeForm::kKeyF5, 0);
    EXPECT_EQ(view.refills, 2);
    ProxyModule::WorkLockTickSourceSet({});
}

// The pointer gives a pane the focus once while the window is in front;
// the group's flag stops it until the pane lost the focus. The groups stand
// apart; the body panes and the sub list are one group.
TEST_F(FrameFixture, ThePointerGivesEachPaneGroupTheFocusOnceUntilItIsLost) {
    struct Step {
        const char* name;
        TreeForm::Pane pane;
        bool foreground;
        bool takes;
    };
    const Step steps[] = {
        {"behind another window", TreeForm::kBodyPanes, false, false},
        {"in front", TreeForm::kBodyPanes, true, true},
        {"again: the flag stops it", TreeForm::kBodyPanes, true, false},
        {"another group", TreeForm::kHeaderPane, true, true},
        {"the attachments", TreeForm::kAttachPane, true, true},
        {"the tree", TreeForm::kTreePane, true, true},
        {"the main list", TreeForm::kMainListPane, true, true},
    };
    form.Load(0);
    for (const Step& s : steps) {
        view.foreground = s.foreground;
        EXPECT_EQ(form.PanePointed(s.pane), s.takes) << s.name;
        EXPECT_EQ(form.PaneFocusFlags[s.pane], s.foreground) << s.name;
    }
    form.PaneFocusLost(TreeForm::kBodyPanes);
    EXPECT_TRUE(form.PanePointed(TreeForm::kBodyPanes)) << "lost, it takes the focus again";
    EXPECT_TRUE(form.PaneFocusFlags[TreeForm::kHeaderPane]) << "the other groups keep theirs";
    // The HTML page's own focus counts as pointed; a new load starts clear.
    form.PaneFocusLost(TreeForm::kBodyPanes);
    form.PaneFocused(TreeForm::kBodyPanes);
    EXPECT_FALSE(form.PanePointed(TreeForm::kBodyPanes));
    form.Load(0);
    for (bool flag : form.PaneFocusFlags) EXPECT_FALSE(flag);
}

TEST_F(FrameFixture, TheDialogsEditsOfTheSectionOutliveARestart) {
    // The settings dialogs edit the one copy the main program read at its
    // start; the window's end writes it, and the next start reads it back.
    store(QStringLiteral("気ままなペット表示サイズ"), QStringLiteral("0.5"));
    MailboxOptionStore::Read(MainOptions::Current());
    EXPECT_EQ(MainOptions::Current().petSize, 0.5) << "a fraction, not cut to a whole number";
    EXPECT_EQ(MainOptions::Current().petUse, 1) << "in use when never stored";
    form.Load(0);
    ProxyOptions& edited = MainOptions::Current();
    edited.packedShown = true;
    edited.unownedDelete = 1;
    edited.petUse = 0;
    edited.petKind = QStringLiteral("CAT");
    edited.petSize = 2.5;
    edited.petCursorMode = 0;
    edited.petTrainMode = 0;
    edited.petFlickerMode = 1;
    form.Unload();
    EXPECT_EQ(stored(QStringLiteral("圧縮メール表示モード")), QStringLiteral("True"));
    EXPECT_EQ(stored(QStringLiteral("気ままなペット表示サイズ")), QStringLiteral("2.5"));

    ProxyOptions restarted;
    MailboxOptionStore::Read(restarted);
    EXPECT_TRUE(restarted.packedShown);
    EXPECT_EQ(restarted.unownedDelete, 1);
    EXPECT_EQ(restarted.petUse, 0);
    EXPECT_EQ(restarted.petKind, QStringLiteral("CAT"));
    EXPECT_EQ(restarted.petSize, 2.5);
    EXPECT_EQ(restarted.petCursorMode, 0);
    EXPECT_EQ(restarted.petTrainMode, 0);
    EXPECT_EQ(restarted.petFlickerMode, 1);
}

TEST(FramePetStart, TheLoadStartsThePetWithItsStoredValues) {
    // The pet hears its start line (slot 8) when it is in use and PostPet's
    // plug-in folder is there; its size factor keeps its fraction.
    QTemporaryDir settingsDir;
    ScopedEnvironment settingsEnv{"KIVO_SETTINGS_DIR"};
    settingsEnv.set(settingsDir.path());
    kivotest::MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    ASSERT_TRUE(QDir().mkpath(ProgramFolder() + QStringLiteral("プラグインフォルダ")));
    SettingsStore::SaveSetting(SettingsNames::kAppOstrel, TreeFormStore::kSection, QStringLiteral("気ままなペット名"),
                               QStringLiteral("KUMA"));
    SettingsStore::SaveSetting(SettingsNames::kAppOstrel, TreeFormStore::kSection,
                               QStringLiteral("気ままなペット表示サイズ"), QStringLiteral("2.5"));
    MailboxOptionStore::Read(MainOptions::Current());
    ScriptedFrameView view;
    TreeForm form{view};
    form.Load(0);
    ASSERT_TRUE(main.waitPetTook(1));
    // Without the PostPet client the pet folder is the program folder.
    EXPECT_EQ(main.petTook().first(),
              QStringLiteral("Wandrel\t 1\t 2.5\t 4\t 1\t 0\tKUMA\t%1\t-1").arg(ProgramFolder()));
    MainRun::State().endingFlag = 0;
    MainOptions::Current() = ProxyOptions{};
}

}  // namespace
