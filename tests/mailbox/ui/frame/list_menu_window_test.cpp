// The list menu on the mailbox window: a right click on the list pops up the
// menu of the shown node's kind, enabled from the list as it is at that
// moment; a chosen entry runs its command (the held list's commands under
// the work lock); the root has no list menu.
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/ui/msg_form.h"
#include "tests/support/modal_driver.h"
#include "mailbox/ui/frame/tree_form_window.h"
#include "proxy/core/work_lock.h"
#include "store/tree/fixed_nodes.h"
#include "tests/maillib/regist/station_boxes.h"
#include "tests/store/store_ports_scope.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>

namespace {

// Drives a TreeFormWindow with synthetic right clicks and triggered entries, while recording hooks
// stand in for the held-list and spam commands. The fixture puts two mails into 受信 before the form
// loads, so the window starts with a filled list. A test then opens a node or uses the one shown,
// chooses an entry, and checks what the hooks or the tables hold afterwards. The work lock and the
// registered tables are shared beyond one window, so the lock is reset before and after each test,
// and the user test takes its table out again.
struct HeldCall {
    int rows;
    int command;
};

class ListMenuWindowFixture : public ::testing::Test {
protected:
    ListMenuWindowFixture() {
        ProxyModule::WorkLockReset();
        ProxyModule::WorkLockFree(0);
        Table& receive = boxes.box(MailBoxes::kReceive);
        for (const char* msid : {"LM0001", "LM0002"}) {
            // The row's message id and the file name under 受信/ are the same string, which ties
            // each list row to its mail file.
            const int row = receive.addRow(QStringLiteral("menu mail"));
            receive.setCell(row, MailRow::kMessageId, QString::fromLatin1(msid));
            boxes.folder().put(QStringLiteral("受信/") + QString::fromLatin1(msid), "Subject: m\r\n\r\nbody\r\n");
        }
        window.form().Load(0);
        // The list the load leaves to fill, filled as the window's first show fills it.
        window.form().ShownListFill();
    }
    ~ListMenuWindowFixture() override { ProxyModule::WorkLockReset(); }

    // The hooks keep references, so both variables must outlive the window. The row count is read
    // when the command runs, so it records the list as the command saw it.
    static TreeFormHooks recordingHooks(std::vector<HeldCall>& held, int& spamOpened) {
        TreeFormHooks hooks;
        hooks.heldListCommand = [&held](Table& list, int command) { held.push_back({list.rowCount(), command}); };
        hooks.spamListsFromMail = [&spamOpened](const Table& list) { spamOpened = list.rowCount(); };
        return hooks;
    }

    // A right click on the list; the menu it popped up, or null.
    QMenu* rightClick() {
        QWidget* viewport = window.listView()->viewport();
        // The event goes straight to the viewport with no mouse press before it, so it selects no
        // row; a test that needs a picked row calls rowShow first.
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(4, 4), viewport->mapToGlobal(QPoint(4, 4)));
        QCoreApplication::sendEvent(viewport, &click);
        auto* menu = window.findChild<QMenu*>(QStringLiteral("ListPopup"));
        // A hidden menu can still be found by its name, so only a visible one counts as popped up.
        // Tests hide the menu before they click again.
        return menu && menu->isVisible() ? menu : nullptr;
    }

    // The caption must match exactly, half-width kana and the mnemonic in brackets included;
    // otherwise the result is null, and most callers use it unchecked.
    static QAction* entry(QMenu* menu, const QString& caption) {
        for (QAction* action : menu->actions())
            if (action->text() == caption) return action;
        return nullptr;
    }

    kivotest::StationBoxes boxes;
    // Declaration order matters from here on: the window's hooks refer to held and spamOpened, and
    // ports reads the window, so each is built after what it uses and destroyed before it.
    std::vector<HeldCall> held;
    // Starts at -1 so that a call with an empty list, which would store 0, differs from no call.
    int spamOpened = -1;
    TreeFormWindow window{recordingHooks(held, spamOpened)};
    kivotest::StorePortsScope ports{[this](StorePorts& p) { p.window = &window.form(); }};
};

TEST_F(ListMenuWindowFixture, ARightClickOnAMailListShowsTheMailMenuAndRunsItsEntry) {
    ASSERT_EQ(window.form().shownNode(), window.boxNode(MailBoxes::kReceive));
    // The right press on a row picks it first.
    window.rowShow(1);
    QMenu* menu = rightClick();
    ASSERT_NE(menu, nullptr);
    // QMenu counts separators among its actions, so the 28 and the positions 2 and 7 include them.
    ASSERT_EQ(menu->actions().size(), 28);
    EXPECT_TRUE(menu->actions()[7]->isSeparator());
    EXPECT_EQ(menu->actions()[2]->text(), QStringLiteral("受信済に変更(&J)"));
    EXPECT_TRUE(entry(menu, QStringLiteral("移動(&M)"))->isEnabled());
    entry(menu, QStringLiteral("ﾒｰﾙ制限（迷惑）登録"))->trigger();
    QCoreApplication::processEvents();
    // The hook is handed the whole list: 2 is the fixture's two rows, though only row 1 was
    // picked.
    EXPECT_EQ(spamOpened, 2);
    menu->hide();
    // The menu bar's "ﾘｽﾄ操作(&D)" holds the same entries.
    EXPECT_EQ(window.listMenu()->actions().size(), 28);
    EXPECT_TRUE(window.listMenu()->menuAction()->isEnabled());
}

TEST_F(ListMenuWindowFixture, TheHeldListMenuFollowsItsRowsAtOpeningAndTakesTheWorkLock) {
    window.nodeOpen(FixedNodes::kJunk);
    QMenu* menu = rightClick();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(entry(menu, QStringLiteral("保留設定(&K)"))->isEnabled()) << "no rows";
    EXPECT_TRUE(entry(menu, QStringLiteral("表示項目選択(&I)"))->isEnabled());
    menu->hide();

    // The row is added while the menu is closed, so the entry can be enabled below only if the
    // next opening reads the list again.
    window.shownList()->addRow(QStringLiteral("held"));
    menu = rightClick();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(entry(menu, QStringLiteral("ﾒｰﾙ削除設定(&D)"))->isEnabled()) << "enabled when it opens";
    entry(menu, QStringLiteral("ﾒｰﾙ削除設定(&D)"))->trigger();
    entry(menu, QStringLiteral("表示項目選択(&I)"))->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(held.size(), 2u);
    // Each entry passes its own command number, 2 for the delete setting and 6 for the column
    // choice, in the order they were triggered.
    EXPECT_EQ(held[0].command, 2);
    EXPECT_EQ(held[0].rows, 1);
    EXPECT_EQ(held[1].command, 6);
    EXPECT_EQ(ProxyModule::WorkLockState().freeFlag, -1) << "the lock is given back";

    // Another writer holds the lock: the command is dropped.
    constexpr qint32 kOtherWriter = 0x1111;
    // Here -1 means the lock was taken. The entry is still enabled and triggered, yet held stays
    // at 2 calls.
    ASSERT_EQ(ProxyModule::WorkLockTake(kOtherWriter), -1);
    entry(menu, QStringLiteral("保留設定(&K)"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(held.size(), 2u);
    ProxyModule::WorkLockFree(kOtherWriter);
    menu->hide();
}

TEST_F(ListMenuWindowFixture, TheUserListDeletesTheSelectedUsersAfterOneAllAnswer) {
    Table users;
    AllDEF::SetTableColumns(TableKinds::kUser, users);
    for (const char* id : {"0010", "0011", "0012"}) {
        const int row = users.addRow(QStringLiteral("user ") + QString::fromLatin1(id));
        users.setCell(row, UserRow::kUserName, QString::fromLatin1(id) + QStringLiteral("@example.jp"));
        users.setCell(row, UserRow::kUserId, QString::fromLatin1(id));
    }
    // The table is registered by address and lives on this test's stack, so it must be
    // unregistered before the test ends.
    RegisterTable(MailBoxes::kUsers, &users);
    window.nodeOpen(window.folders().tree().fixedIndex(FixedNodes::kUserSettings));
    // The window's own fillers give the settings lists columns only.
    Table& shown = *window.shownList();
    AllDEF::SetTableColumns(TableKinds::kUser, shown);
    // Table rows count from 1 and columns from 0. Copying every column gives the shown rows the
    // ids of the registered users, so the delete can be checked in both tables.
    for (int r = 1; r <= 3; ++r) {
        const int row = shown.addRow(QString());
        for (int c = 0; c < UserRow::kColumns; ++c) shown.setCell(row, c, users.cell(r, c));
        shown.setSelected(row, true);
    }

    QStringList captions;
    // The handler must be in place before the command runs, because the modal box holds up
    // listMenuChosen until it is answered.
    kivotest::OnNextModal([&](QWidget* box) {
        auto* form = qobject_cast<MsgForm*>(box);
        ASSERT_NE(form, nullptr);
        for (QPushButton* button : form->MsgButtons())
            if (button->isVisible()) captions << button->text();
        // The first button is 全て削除(A). Clicking it once has to cover all three selected users,
        // since this handler answers a single box.
        form->MsgButtons().at(0)->click();
    });
    window.listMenuChosen(window.menus().MenuIndex(ListCommand::UserDelete));
    EXPECT_EQ(captions, (QStringList{QStringLiteral("全て削除(A)"), QStringLiteral("削除(E)"), QStringLiteral("ｽｷｯﾌﾟ(S)"),
                                     QStringLiteral("ｷｬﾝｾﾙ(C)")}));
    EXPECT_EQ(users.rowCount(), 0);
    EXPECT_EQ(shown.rowCount(), 0);
    EXPECT_EQ(ProxyModule::WorkLockState().freeFlag, -1) << "the lock is given back";
    RegisterTable(MailBoxes::kUsers, nullptr);
}

TEST_F(ListMenuWindowFixture, TheFileMenuOpensTheAddressBookImports) {
    // The entries are looked up by object name, so a changed caption does not matter here, but a
    // renamed action does.
    for (const char* name : {"M_F_NewUser", "M_F_NewGroup", "M_F_IN_Pet", "M_F_IN_Add"})
        EXPECT_NE(window.fileMenu()->findChild<QAction*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(ListMenuWindowFixture, TheRootHasNoListMenu) {
    window.nodeOpen(FixedNodes::kRoot);
    EXPECT_EQ(rightClick(), nullptr);
    EXPECT_FALSE(window.listMenu()->menuAction()->isEnabled());
    EXPECT_EQ(window.menus().listTag(), 0);
}

}  // namespace
