// The mailbox window's tool bar without widgets: the rows with and without
// the POSTPET button, the kept positions, and what each press runs, under
// the window's work token where the list menu takes it too.
#include "mailbox/frame/tree_form.h"
#include "mailbox/toolbar/tree_toolbar.h"
#include "maillib/companions/main_options.h"
#include "proxy/core/work_lock.h"
#include "settings/windows/settings_windows.h"
#include "tests/proxy/recording_main_form.h"

#include <gtest/gtest.h>

namespace {

// A tool bar over a frame of its own; every call it makes is written down.
class ToolbarPresses : public ::testing::Test {
protected:
    // The work token is shared by the whole process, so it is reset and freed before the tool bar
    // exists. The calls then turn each effect into one text in the log, which lets a test compare
    // a whole press with a list.
    ToolbarPresses() {
        ProxyModule::WorkLockReset();
        ProxyModule::WorkLockFree(0);
        ToolbarCalls calls;
        // This and the next two calls read the fields at the moment of the press, so a test can
        // change rows, kind or shift without building the tool bar again.
        calls.listRows = [this] { return rows; };
        calls.openNodeKind = [this] { return kind; };
        calls.shiftDown = [this] { return shift; };
        calls.beep = [this] { log << QStringLiteral("beep"); };
        calls.logButton = [this](bool on) { log << QStringLiteral("log %1").arg(on); };
        calls.faceWindowShow = [this] { log << QStringLiteral("face"); };
        calls.settingsShow = [this] { log << QStringLiteral("settings"); };
        calls.newMail = [this] { log << QStringLiteral("newMail"); };
        calls.printShown = [this] { log << QStringLiteral("print"); };
        calls.printMenuEnable = [this](bool on) { log << QStringLiteral("printMenu %1").arg(on); };
        calls.listViewModeSet = [this](int mode) { log << QStringLiteral("viewMode %1").arg(mode); };
        // held() is asked while the command runs, so the text tells whether the token was taken at
        // that moment and not afterwards.
        calls.mailViewSet = [this](int view) { log << QStringLiteral("view %1").arg(view) + held(); };
        calls.petSetFormStart = [this] { log << QStringLiteral("petSetForm"); };
        calls.petSetFormOpen = [this] { return petFormOpen; };
        ToolbarLaterCalls later;
        later.messageBoard = [this] { log << QStringLiteral("messageBoard"); };
        later.listItemOpen = [this] { log << QStringLiteral("open") + held(); };
        later.mailListCmd = [this](const QString& entry) { log << QStringLiteral("mail ") + entry + held(); };
        // The sum is formed before the append, so this is one log entry. An empty entry text
        // leaves two blanks: kind 3 gives "out 3  held".
        later.outMailListCmd = [this](int k, const QString& entry) {
            log << QStringLiteral("out %1 ").arg(k) + entry + held();
        };
        later.findStart = [this] { log << QStringLiteral("find"); };
        later.findStop = [this] { log << QStringLiteral("findStop"); };
        later.chartMenu = [this] { log << QStringLiteral("chart"); };
        later.helpContents = [this] { log << QStringLiteral("help"); };
        toolbar = std::make_unique<TreeToolbar>(form, calls, later);
        // Neither a PostPet client nor its plugin folder, so the fixture starts without the
        // POSTPET button.
        toolbar->Build(false, false);
    }
    ~ToolbarPresses() override {
        // Token and options outlive the fixture, so both are put back for the tests that follow.
        ProxyModule::WorkLockReset();
        MainOptions::Current().petUse = 0;
    }

    // " held" when the window holds the work token while the command runs.
    static QString held() {
        // Both conditions are needed: the token must be taken, and the mailbox window must be the
        // one that has it.
        return ProxyModule::WorkLockState().freeFlag == 0 && ProxyModule::WorkLockState().holder == TreeForm::kWorkOwner
                   ? QStringLiteral(" held")
                   : QString();
    }
    QStringList press(const QString& key, bool pressed = true) {
        // Clears the log first, so the result holds the effects of this press alone.
        log.clear();
        const int position = toolbar->positionOfKey(key);
        // Positions count from 1 and an unknown key gives 0, so this reports a button that is
        // absent from the present row.
        EXPECT_GT(position, 0) << key.toStdString();
        toolbar->ButtonClick(position, pressed);
        return log;
    }

    TreeFormView view;
    // The form is built on view, so view has to be declared before it. The tool bar comes after
    // the form it uses and is destroyed before it.
    TreeForm form{view};
    std::unique_ptr<TreeToolbar> toolbar;
    QStringList log;
    int rows = 2;
    int kind = 1;
    bool shift = false;
    bool petFormOpen = false;
};

TEST(TreeToolbarRows, PostPetButtonShiftsTheLaterPositions) {
    // The kept positions with the POSTPET button; without it every one after
    // DENGON sits one earlier.
    struct Kept {
        // The key column of the table: withPet is the position in the full row of 35 buttons, from
        // which the shorter row is worked out.
        ToolKept which;
        int withPet;
    } const kept[] = {{ToolKept::kReceive, 1}, {ToolKept::kDengon, 3},       {ToolKept::kLog, 5},
                      {ToolKept::kPrint, 7},   {ToolKept::kFace, 9},         {ToolKept::kSetting, 10},
                      {ToolKept::kOpen, 12},   {ToolKept::kMailer, 17},      {ToolKept::kFirstView, 19},
                      {ToolKept::kUser, 23},   {ToolKept::kHolderDown, 24},  {ToolKept::kFind, 26},
                      {ToolKept::kViewButtonBase, 30}, {ToolKept::kChart, 34}};
    struct Case {
        // Either flag alone brings the button, so the count is 34 only when both are false.
        bool postPet, pluginFolder;
        int count;
    } const cases[] = {{false, false, 34}, {true, false, 35}, {false, true, 35}, {true, true, 35}};
    for (const Case& c : cases) {
        TreeFormView view;
        TreeForm form(view);
        TreeToolbar toolbar(form, {}, {});
        toolbar.Build(c.postPet, c.pluginFolder);
        // The number of places the later buttons move forward: 0 with the POSTPET button, 1
        // without it.
        const int shift = c.count == 35 ? 0 : 1;
        EXPECT_EQ(toolbar.count(), c.count) << c.postPet << c.pluginFolder;
        // The button sits at position 4 when present, and 0 means the row has no such key.
        EXPECT_EQ(toolbar.positionOfKey(QStringLiteral("POSTPET")), shift ? 0 : 4);
        for (const Kept& k : kept) {
            // Positions up to 3 stay. Without the button kDengon remains 3, kLog goes from 5 to 4
            // and kChart from 34 to 33.
            const int expected = k.withPet - (k.withPet > 3 ? shift : 0);
            EXPECT_EQ(toolbar.kept(k.which), expected) << int(k.which) << " postPet " << c.postPet;
        }
        // These buttons have no kept position of their own and are reached by their distance from
        // a kept one, so their order next to it must hold.
        EXPECT_EQ(toolbar.button(toolbar.kept(ToolKept::kReceive) + 1).key, QStringLiteral("MAILSEND"));
        EXPECT_EQ(toolbar.button(toolbar.kept(ToolKept::kFind) + 1).key, QStringLiteral("ITEMombo"));
        EXPECT_EQ(toolbar.button(toolbar.kept(ToolKept::kFind) + 2).key, QStringLiteral("FIND"));
        EXPECT_EQ(toolbar.button(toolbar.kept(ToolKept::kViewButtonBase) + 2).key, QStringLiteral("DETAIL"));
        EXPECT_EQ(toolbar.button(toolbar.count()).key, QStringLiteral("HELP"));
        // The kept find position is a placeholder and not a button to press; the FIND button comes
        // two places later.
        EXPECT_EQ(toolbar.button(toolbar.kept(ToolKept::kFind)).width, 2000);
        EXPECT_EQ(toolbar.button(toolbar.kept(ToolKept::kFind)).style, ToolStyle::Placeholder);
    }
}

// Commands on the list beep when it has no rows, while those that open a window or start a new
// mail run anyway. The printer is the exception: with no rows it does nothing, not even beep, and
// with rows it turns the print menu off while printing.
TEST_F(ToolbarPresses, EachKeyRunsItsCommand) {
    struct Case {
        const char* key;
        int rows, kind;
        QStringList calls;
    } const cases[] = {
        {"DENGON", 2, 1, {"messageBoard"}},
        {"MAILLOG", 2, 1, {"log 1"}},
        {"FACE", 0, 1, {"face"}},
        {"SETTING", 0, 1, {"settings"}},
        {"MAILNEWWRITE", 0, 1, {"newMail"}},
        {"MAILOPEN", 2, 1, {"open held"}},
        {"MAILOPEN", 0, 1, {"beep"}},
        {"PRINTER", 2, 1, {"printMenu 0", "print", "printMenu 1"}},
        {"PRINTER", 0, 1, {}},
        {"FIND", 2, 1, {"find"}},
        {"LARGE", 2, 1, {"viewMode 0"}},
        {"DETAIL", 0, 1, {"viewMode 2"}},
        {"CHART", 2, 1, {"chart"}},
        {"HELP", 2, 1, {"help"}},
        {"HOLDERDOWN", 2, 1, {"mail 受信済に変更(&J) held"}},
        {"HOLDERDOWN", 2, 3, {"out 3  held"}},  // the command value -1 there
        {"HOLDERDOWN", 2, 9, {"beep"}},         // a settings list
        {"HOLDERDOWN", 0, 1, {"beep"}},
        {"MAILREWRITE", 2, 20, {"mail ﾒｰﾙ返信(&R) held"}},
        {"MAILREWRITE", 2, 4, {"out 4 ﾒｰﾙ返信(&R) held"}},
        {"MAILRESEND", 2, 18, {"out 18 ﾒｰﾙ転送(&W) held"}},
        {"MAILER", 2, 3, {"mail ﾒｰﾗｰ起動(&A) held"}},
        {"USER", 2, 9, {"mail ﾕｰｻﾞｰ登録（編集）(&B) held"}},
        {"USER", 0, 9, {"beep"}},
        {"MAILTEXT", 2, 1, {"view 0 held"}},
        {"MAILSRC", 2, 12, {"view 1 held"}},
        {"MAILHTML", 0, 1, {"beep"}},
    };
    // The kind of the open node picks the route. HOLDERDOWN goes to the mail list command for kind
    // 1, to the outgoing one with an empty entry for kind 3, and beeps for kind 9, while USER
    // still runs for kind 9.
    for (const Case& c : cases) {
        rows = c.rows;
        kind = c.kind;
        EXPECT_EQ(press(QString::fromLatin1(c.key)), c.calls) << c.key << " rows " << c.rows << " kind " << c.kind;
        // Checked after every press, the beeping ones included: a token left behind would block
        // the next list command.
        EXPECT_EQ(ProxyModule::WorkLockState().freeFlag, -1) << c.key << ": the token is freed";
    }
}

TEST_F(ToolbarPresses, ReleasesItsCheckButtons) {
    // Receive and send go to the main form and not through the fixture's calls, so this one counts
    // them.
    kivotest::RecordingMainForm mainForm;
    // The buttons are pressed as down and have to come back up by themselves once their command
    // has run.
    for (const char* key : {"MAILRECV", "MAILSEND", "PRINTER"}) {
        press(QString::fromLatin1(key));
        EXPECT_FALSE(toolbar->button(toolbar->positionOfKey(QString::fromLatin1(key))).pressed) << key;
    }
    EXPECT_EQ(mainForm.recvClicks, 1);
    EXPECT_EQ(mainForm.sendClicks, 1);
    press(QStringLiteral("LIST"));
    // The view buttons are found by their distance from this base: LIST is one after it and DETAIL
    // two.
    const int base = toolbar->kept(ToolKept::kViewButtonBase);
    EXPECT_TRUE(toolbar->button(base + 1).pressed);
    press(QStringLiteral("DETAIL"));
    EXPECT_FALSE(toolbar->button(base + 1).pressed) << "one view button is down at a time";
    EXPECT_TRUE(toolbar->button(base + 2).pressed);
}

TEST_F(ToolbarPresses, ListCommandsAreDroppedWhileAnotherHoldsTheToken) {
    // Another owner takes the token first, and -1 is the result of a successful take. If that
    // failed, the presses below would prove nothing, so the test stops here.
    ASSERT_EQ(ProxyModule::WorkLockGet(ProxyModule::kMainWindowOwner), -1);
    // The presses are dropped without a sound: the log stays empty, with no beep in it.
    for (const char* key : {"HOLDERDOWN", "MAILOPEN", "MAILTEXT", "USER"})
        EXPECT_EQ(press(QString::fromLatin1(key)), QStringList()) << key;
    EXPECT_EQ(ProxyModule::WorkLockState().holder, ProxyModule::kMainWindowOwner) << "the holder keeps it";
    // Freed by the owner that took it. The same press then goes through, so the token was what
    // held it back.
    ProxyModule::WorkLockFree(ProxyModule::kMainWindowOwner);
    EXPECT_EQ(press(QStringLiteral("HOLDERDOWN")), QStringList{QStringLiteral("mail 受信済に変更(&J) held")});
}

TEST_F(ToolbarPresses, PostPetButton) {
    // Builds the row again, this time with the plugin folder, because the fixture's row has no
    // POSTPET button.
    toolbar->Build(false, true);
    EXPECT_EQ(press(QStringLiteral("POSTPET")), QStringList{QStringLiteral("beep")}) << "no PostPet client";
    // With shift down the button starts the pet settings instead of looking for a client.
    shift = true;
    MainOptions::Current().petUse = 0;
    EXPECT_EQ(press(QStringLiteral("POSTPET")), QStringList{QStringLiteral("petSetForm")});
    // With the dialog already open a further press beeps and does not start a second one.
    petFormOpen = true;
    EXPECT_EQ(press(QStringLiteral("POSTPET")), QStringList{QStringLiteral("beep")}) << "its dialog is open";
}

TEST_F(ToolbarPresses, ConnectionAndSearchPictures) {
    // The position stays valid through the test, because changing a picture does not rebuild the
    // row.
    const int dengon = toolbar->kept(ToolKept::kDengon);
    EXPECT_EQ(toolbar->button(dengon).image, QStringLiteral("DISCONNECT"));
    toolbar->ConnectButtonSet(true);
    EXPECT_EQ(toolbar->button(dengon).image, QStringLiteral("CONNECT"));
    EXPECT_EQ(toolbar->button(dengon).tip, QStringLiteral("伝言板／接続"));
    toolbar->ConnectButtonSet(false);
    EXPECT_EQ(toolbar->button(dengon).image, QStringLiteral("DISCONNECT"));
    EXPECT_EQ(toolbar->button(dengon).tip, QStringLiteral("伝言板／非接続"));
    // While a search runs the FIND button answers to the key FINDSTOP, so the press finds it under
    // that name. Ending the search brings the FIND picture back in the same place.
    toolbar->setSearching(true);
    EXPECT_EQ(press(QStringLiteral("FINDSTOP")), QStringList{QStringLiteral("findStop")});
    toolbar->setSearching(false);
    EXPECT_EQ(toolbar->button(toolbar->kept(ToolKept::kFind) + 2).image, QStringLiteral("FIND"));
}

}  // namespace
