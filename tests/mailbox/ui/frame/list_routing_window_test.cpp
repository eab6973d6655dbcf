// The mailbox window routes its lists' actions: list-menu entries reach the
// mail, memo and save-folder commands with the menus' indexes, the Delete key
// and a double click on the shown list act on the selected mails under the
// work token, and a held token drops them while the account menu's 削除
// still runs.
#include "foundation/channel/channel_words.h"
#include "foundation/ui/msg_form.h"
#include "mailbox/ui/frame/tree_form_window.h"
#include "platform/event_wait.h"
#include "proxy/core/work_lock.h"
#include "store/tree/save_folders.h"
#include "tests/mailbox/moves/move_station.h"
#include "tests/store/store_ports_scope.h"
#include "tests/support/modal_driver.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

#include <memory>
#include <vector>

namespace {

// Sends menu choices, Delete keys and mouse events to a TreeFormWindow and checks where they end
// up: in lines sent to the companion programs, in the box tables and mail files, or in the hooks'
// settingsCalls and spamOpened. A test adds its mails first, then calls load() to build the
// window, then show() to open a node and select rows, and only then acts. The work token is shared
// state: the mail commands need it free and give it back, while the account and user commands
// reach their hooks even when it is held.
struct SettingsListCall {
    QString list;
    int index;
    int rows;
};

// The window is not built in SetUp, so that a test can put mails into the boxes before load()
// fills the list from them.
class RoutingWindow : public kivotest::MoveStation {
protected:
    void SetUp() override {
        MoveStation::SetUp();
        ProxyModule::WorkLockReset();
        ProxyModule::WorkLockFree(0);
    }
    void TearDown() override {
        // ports goes first because its callback refers to the window's form.
        ports.reset();
        window.reset();
        ProxyModule::WorkLockReset();
    }
    void load() {
        TreeFormHooks hooks;
        // The account command gets no table, so its row count is recorded as 0. The user command
        // is handed the list it acts on, and that list's row count shows which one it was.
        hooks.acountListCmd = [this](int index) { settingsCalls.push_back({QStringLiteral("acount"), index, 0}); };
        hooks.userListCmd = [this](int index, Table& on) {
            settingsCalls.push_back({QStringLiteral("user"), index, on.rowCount()});
        };
        hooks.spamListsFromMail = [this](const Table&) { ++spamOpened; };
        window = std::make_unique<TreeFormWindow>(hooks);
        ports = std::make_unique<kivotest::StorePortsScope>([this](StorePorts& p) { p.window = &window->form(); });
        window->form().Load(0);
        // The list the load leaves to fill, filled as the window's first show fills it.
        window->form().ShownListFill();
    }
    // Opens a fixed node and selects the rows of the MSIDs, the first current.
    void show(int position, const QStringList& ids) {
        window->nodeOpen(position);
        Table& shown = *window->shownList();
        // Sets the selection of each row both ways, so nothing stays selected from before. With no
        // ids nothing is selected and the current row is left alone; otherwise the first id must
        // be in the list, as its row is looked up and made current.
        for (int r = 1; r <= shown.rowCount(); ++r) shown.setSelected(r, ids.contains(shown.cell(r, MailRow::kMessageId)));
        if (!ids.isEmpty()) window->rowShow(LVBaseModule::FindRow(shown, MailRow::kMessageId, ids[0], 0));
    }
    // Goes through MenuIndex, so a test names a command and the window receives the index that the
    // menu gives it.
    void choose(ListCommand command) { window->listMenuChosen(window->menus().MenuIndex(command)); }
    // Without an argument the key goes to the main list. It is sent to the view itself, whereas
    // the mouse events below go to its viewport.
    void keyDelete(QWidget* list = nullptr) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(list ? list : window->listView(), &press);
    }
    // A click (press, release) on the first row, a second one making it a double click.
    void clickFirstRow(QTableView* list, bool twice) {
        QWidget* viewport = list->viewport();
        // The model counts rows from 0, so this is row 1 of the table. The view must be laid out
        // and hold a row, or there is no place to click.
        const QPoint at = list->visualRect(list->model()->index(0, 0)).center();
        // Follows Qt's order for a double click: press, release, double click, release. The second
        // press is replaced by the double click event, not added to it.
        std::vector<QEvent::Type> events{QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
        if (twice) events.insert(events.end(), {QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease});
        for (QEvent::Type type : events) {
            // The buttons argument is the state after the event, so a release carries the left
            // button as its cause but none as still held.
            QMouseEvent click(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &click);
        }
    }
    void doubleClickFirstRow() { clickFirstRow(window->listView(), true); }
    // Takes the token for another job and does not give it back; the reset in TearDown clears it.
    static void holdToken() {
        constexpr qint32 kOtherJob = 0x1111;
        ASSERT_EQ(ProxyModule::WorkLockTake(kOtherJob), -1);
    }

    std::unique_ptr<TreeFormWindow> window;
    std::unique_ptr<kivotest::StorePortsScope> ports;
    std::vector<SettingsListCall> settingsCalls;
    int spamOpened = 0;
};

TEST_F(RoutingWindow, TheCommandsGetTheIndexesTheMenusGave) {
    load();
    show(FixedNodes::kReceive, {});
    // Compares the indexes the window hands to its commands with a default-built set, so the
    // defaults and the menus' real positions cannot drift apart unnoticed.
    const ListMenuIndexes at = window->commandScene().indexes;
    const ListMenuIndexes built;
    // Flattens the struct so that one comparison covers its fields. A field added to
    // ListMenuIndexes is checked only once it is listed here too.
    const auto fields = [](const ListMenuIndexes& i) {
        return std::vector<int>{i.open, i.htmlShow, i.markDone, i.reply, i.forward, i.newMail, i.postPetReply,
                                i.speakMail, i.speakTitles, i.mailerStart, i.addressOpen, i.userRegist, i.spamRule,
                                i.move, i.remove, i.pack, i.join, i.rebuild, i.autoFile, i.autoDelete, i.autoErase,
                                i.font, i.memoNew, i.memoEdit, i.memoDelete, i.memoMove, i.memoJoin, i.memoFont,
                                i.saveOpen, i.saveMove, i.saveDelete, i.saveFont, i.columns};
    };
    EXPECT_EQ(fields(at), fields(built));
    // The external mailboxes' routine counts on the same indexes.
    const std::pair<ListCommand, int> outer[] = {
        {ListCommand::OutToReceive, OutMailCommands::kToReceive}, {ListCommand::OutToSend, OutMailCommands::kToSend},
        {ListCommand::OutOpen, OutMailCommands::kOpen},           {ListCommand::OutHtml, OutMailCommands::kHtml},
        {ListCommand::OutMailNew, OutMailCommands::kNewMail},     {ListCommand::OutReply, OutMailCommands::kReply},
        {ListCommand::OutForward, OutMailCommands::kForward},     {ListCommand::OutUserRegist, OutMailCommands::kUserRegist},
        {ListCommand::OutSpamRegist, OutMailCommands::kMeiwaku},  {ListCommand::OutFont, OutMailCommands::kFont}};
    for (const auto& [command, index] : outer) EXPECT_EQ(window->menus().MenuIndex(command), index) << index;
}

TEST_F(RoutingWindow, MailMenuEntriesReachTheirCommands) {
    const QString a = addMail(0, 1);
    const QString b = addMail(0, 2);
    load();
    // lines is how many lines the command sends with both mails selected: two for opening, but a
    // single one for reply, forward and speaking the titles.
    struct Case {
        ListCommand command;
        int slot;
        int lines;
        const char* word;
    } const companions[] = {
        {ListCommand::MailOpen, SlotMailH, 2, "Mail"},
        {ListCommand::MailReply, SlotMailS, 1, "Send"},
        {ListCommand::MailForward, SlotMailS, 1, "Send"},
        {ListCommand::TitleSpeak, SlotSpeak, 1, "Speak"},
    };
    for (const Case& c : companions) {
        SCOPED_TRACE(int(c.command));
        show(FixedNodes::kReceive, {a, b});
        // Reply and forward share SlotMailS, so the lines already there are counted first. When
        // forward runs, reply's line is in the slot, and the wait is for one more.
        const int before = int(main.took(c.slot).size());
        choose(c.command);
        ASSERT_TRUE(main.waitTook(c.slot, before + c.lines));
        // The command word is the line's first field, ended by a tab.
        EXPECT_TRUE(main.took(c.slot).last().startsWith(QLatin1String(c.word) + QLatin1Char('\t')));
    }
    show(FixedNodes::kReceive, {a});
    choose(ListCommand::MailSpamRegist);
    EXPECT_EQ(spamOpened, 1);
    // 受信済に変更, then 削除 from 受信済 (into 削除 without a question).
    choose(ListCommand::MailMarkRead);
    // rowOf gives a row number counted from 1, and 0 when the mail is not in that box. Box 1 is
    // 受信済, and of the two mails only the other one stays in the shown list.
    EXPECT_GT(rowOf(1, a), 0);
    EXPECT_EQ(window->shownList()->rowCount(), 1) << "the row left the shown list";
    show(FixedNodes::kReceived, {a});
    choose(ListCommand::MailDelete);
    // Box 5 is 削除. The table row and the file have to arrive there together, and the count at 受信済
    // falls back to 0.
    EXPECT_GT(rowOf(5, a), 0);
    EXPECT_TRUE(QFileInfo::exists(MailBoxPath(5) + a));
    EXPECT_TRUE(window->folders().tree().text(FixedNodes::kReceived).endsWith(QStringLiteral("[0]")))
        << window->folders().tree().text(FixedNodes::kReceived).toStdString();
    EXPECT_EQ(ProxyModule::WorkLockState().freeFlag, -1) << "the token is given back";
}

TEST_F(RoutingWindow, TheDeleteKeyOnTheMemoListErasesThroughTheMailDelete) {
    const QString memo = addMail(MailBoxes::kMemo, 3);
    load();
    show(FixedNodes::kMemo, {memo});
    QString title;
    // Set before the key is sent, because the question blocks keyDelete until a button is pressed.
    // The first button agrees to the delete.
    kivotest::OnNextModal([&](QWidget* box) {
        auto* form = qobject_cast<MsgForm*>(box);
        ASSERT_NE(form, nullptr);
        title = form->windowTitle();
        form->MsgButtons().at(0)->click();
    });
    keyDelete();
    EXPECT_EQ(title, QStringLiteral("削除確認"));
    // Both halves of the memo must go: its row in the table and its file in the box's folder.
    EXPECT_EQ(rowOf(MailBoxes::kMemo, memo), 0);
    EXPECT_FALSE(QFileInfo::exists(MailBoxPath(MailBoxes::kMemo) + memo));
}

TEST_F(RoutingWindow, ASaveFoldersDeleteErasesTheSelectedFileAfterTheQuestion) {
    load();
    FolderTree& tree = window->folders().tree();
    const int node = TreeModule::CreateSaveFolder(tree, FixedNodes::kSaveHolder, QStringLiteral("family"));
    ASSERT_GT(node, 0);
    const QString saved = TreeModule::SaveFolderPath(tree, node, -1) + QStringLiteral("a.eml");
    // The file is written before the node is opened, because opening is what fills the list with
    // its one row.
    ASSERT_TRUE(kivotest::WriteBytes(saved, kivotest::MoveTestMail(9)));
    window->nodeOpen(node);
    ASSERT_EQ(window->shownList()->rowCount(), 1);
    window->shownList()->setSelected(1, true);
    window->rowShow(1);
    // Counts the questions, so a delete that never asked fails the test even though the file would
    // be gone.
    int asked = 0;
    kivotest::OnNextModal([&](QWidget* box) {
        ++asked;
        qobject_cast<MsgForm*>(box)->MsgButtons().at(0)->click();
    });
    choose(ListCommand::SaveDelete);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFileInfo::exists(saved));
}

TEST_F(RoutingWindow, TheDeleteKeyAndADoubleClickActOnTheShownList) {
    const QString a = addMail(0, 4);
    const QString b = addMail(0, 5);
    load();
    // The window is shown and its events are run so that the first row has a place on the viewport
    // for the double click.
    window->show();
    show(FixedNodes::kReceive, {a});
    QCoreApplication::processEvents();
    const int opened = int(main.took(SlotMailH).size());
    doubleClickFirstRow();
    ASSERT_TRUE(main.waitTook(SlotMailH, opened + 1)) << "the double click opened the mail in the viewer";

    show(FixedNodes::kReceive, {b});
    keyDelete();
    // Only b was selected when the key came, so a has to stay in box 0.
    EXPECT_GT(rowOf(5, b), 0) << "Delete moved the selected mail into 削除";
    EXPECT_GT(rowOf(0, a), 0);

    // Another job holds the token: both are dropped.
    show(FixedNodes::kReceive, {a});
    holdToken();
    const int before = int(main.took(SlotMailH).size());
    doubleClickFirstRow();
    keyDelete();
    choose(ListCommand::MailDelete);
    // Lets anything still queued run first; otherwise a command that was merely late would look
    // like one that was dropped.
    QCoreApplication::processEvents();
    EXPECT_EQ(main.took(SlotMailH).size(), before);
    EXPECT_GT(rowOf(0, a), 0);
    window->hide();
}

// Delete on two selected rows of 受信 leaves what the list menu's 削除
// leaves: the rows gone from the list, the node's count, the caption on 受信,
// and a next Delete that asks nothing.
TEST_F(RoutingWindow, TheDeleteKeyOnTwoRowsLeavesTheListCountAndCaptionAsTheMenuDoes) {
    QStringList ids;
    // Five mails: two for the key, two for the menu, and one left for the final Delete.
    for (int n = 11; n <= 15; ++n) ids << addMail(0, n);
    load();
    window->show();
    FolderTree& tree = window->folders().tree();
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Delete key" : "list menu");
        const QStringList two = byKey ? QStringList{ids[0], ids[1]} : QStringList{ids[2], ids[3]};
        show(FixedNodes::kReceive, two);
        QCoreApplication::processEvents();
        const int before = window->shownList()->rowCount();
        if (byKey) keyDelete();
        else choose(ListCommand::MailDelete);
        QCoreApplication::processEvents();
        // The key's round goes from 5 rows to 3 and leaves 削除予定[2]; the menu's round goes from 3
        // to 1 and leaves 削除予定[4]. Hence 5 - left is the total deleted so far, not this round's
        // two.
        const int left = before - 2;
        EXPECT_EQ(window->shownList()->rowCount(), left);
        EXPECT_EQ(boxes.box(0).rowCount(), left);
        for (const QString& id : two) EXPECT_GT(rowOf(MailBoxes::kDeleted, id), 0);
        EXPECT_EQ(tree.text(FixedNodes::kReceive), QStringLiteral("受信[%1]").arg(left));
        EXPECT_EQ(tree.text(FixedNodes::kDeleted), QStringLiteral("削除予定[%1]").arg(5 - left));
        EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("受信\\ ： %1").arg(left)))
            << window->windowTitle().toStdString();
    }
    // The last row by the key: removed without a question.
    QString question;
    // No box is expected. If one does come, its text is kept for the failure message and it is
    // closed, so the test cannot hang on it.
    kivotest::OnNextModal(
        [&](QWidget* box) {
            question = box->findChild<QLabel*>() ? box->findChild<QLabel*>()->text() : box->windowTitle();
            box->close();
        },
        1500);
    show(FixedNodes::kReceive, {ids[4]});
    keyDelete();
    // Runs longer than the 1500 given to the handler above, so a late question is still caught
    // before the check.
    EventWait::pumpFor(1600);
    EXPECT_TRUE(question.isEmpty()) << question.toStdString();
    EXPECT_EQ(window->shownList()->rowCount(), 0);
    EXPECT_EQ(tree.text(FixedNodes::kReceive), QStringLiteral("受信[0]"));
    window->hide();
}

// The users of the shown account answer the family's hands: a click names
// the sub list as the one a new mail is written from, the Delete key and a
// double click reach the user commands on the sub list, the right button
// pops the sub menu up; with the token held too.
TEST_F(RoutingWindow, WithTheTokenHeldTheAccountAndSubListUsersAnswer) {
    load();
    window->show();
    holdToken();
    window->nodeOpen(FixedNodes::kAccountSettings);
    // Chosen while the token is held, and still expected as the first entry in settingsCalls.
    choose(ListCommand::AcountDelete);
    window->subList().addRow(QStringLiteral("hanako"));
    QTableView* sub = window->subListView();
    // The row was added to the table directly, so the test waits until the view is visible and its
    // model has the row; the clicks below need its place on the screen.
    ASSERT_TRUE(EventWait::until([&] { return sub->isVisible() && sub->model()->rowCount() == 1; }, 5000));
    EXPECT_EQ(window->routing().ClickedList, 0);
    clickFirstRow(sub, false);
    // ClickedList goes from 0 to 1 on a single click in the sub list, without any command being
    // run.
    EXPECT_EQ(window->routing().ClickedList, 1);
    keyDelete(sub);
    clickFirstRow(sub, true);
    // The three calls are the account delete, the Delete key and the double click. The single
    // click adds none, and neither does the first press of the double click.
    ASSERT_EQ(settingsCalls.size(), 3u);
    EXPECT_EQ(settingsCalls[0].list, QStringLiteral("acount"));
    EXPECT_EQ(settingsCalls[0].index, window->menus().MenuIndex(ListCommand::AcountDelete));
    // The sub list's Delete acts on its user through the user menu's 削除.
    EXPECT_EQ(settingsCalls[1].list, QStringLiteral("user"));
    EXPECT_EQ(settingsCalls[1].index, window->menus().MenuIndex(ListCommand::UserDelete));
    EXPECT_EQ(settingsCalls[1].rows, 1) << "on the sub list";
    EXPECT_EQ(settingsCalls[2].index, window->menus().MenuIndex(ListCommand::UserEdit));
    EXPECT_EQ(settingsCalls[2].rows, 1) << "on the sub list";

    const QPoint at = sub->viewport()->mapToGlobal(sub->visualRect(sub->model()->index(0, 0)).center());
    // The event carries the same point twice, in viewport and in screen coordinates, so the global
    // point is mapped back for the first.
    QContextMenuEvent right(QContextMenuEvent::Mouse, sub->viewport()->mapFromGlobal(at), at);
    QCoreApplication::sendEvent(sub->viewport(), &right);
    EXPECT_TRUE(EventWait::until([&] { return window->subMenu()->isVisible(); }, 5000)) << "the sub menu pops up";
    window->subMenu()->close();
    window->hide();
}

}  // namespace
