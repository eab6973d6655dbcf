// The tree's own events in the mailbox window: a pick while the list is
// filling only beeps; expanding shows the open picture and sorts the
// children except under the root, メール, 設定 and その他; collapsing shows
// the closed one; the Delete key runs the tree menu's delete under the work
// lock; losing the focus clears the tree's focus flag.
#include "maillib/companions/main_program_hooks.h"
#include "mailbox/ui/frame/tree_form_window.h"
#include "mailbox/ui/tree/folder_tree_view.h"
#include "proxy/core/work_lock.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/user_folders.h"
#include "tests/maillib/regist/station_boxes.h"
#include "tests/store/store_ports_scope.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace {

class TreeEventsWindow : public ::testing::Test {
protected:
    TreeEventsWindow() {
        ProxyModule::WorkLockReset();
        ProxyModule::WorkLockFree(0);
        MainProgramHooks hooks;
        hooks.beep = [this] { heard << QStringLiteral("beep"); };
        hooks.msgOk = [this](const QString& text, int) { heard << text; };
        InstallMainProgramHooks(hooks);
        window.form().Load(0);
        // The list the load leaves to fill, filled as the window's first show fills it.
        window.form().ShownListFill();
    }
    ~TreeEventsWindow() override {
        InstallMainProgramHooks({});
        ProxyModule::WorkLockReset();
    }
    FolderTree& tree() { return window.folders().tree(); }
    int fixed(FixedNodes::Position p) { return tree().fixedIndex(p); }
    void pick(int node) {
        FolderTreeView* view = window.treeView();
        view->setCurrentIndex(view->nodeModel()->indexOfNode(node));
    }
    void pressDelete() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(window.treeView(), &press);
    }

    kivotest::StationBoxes boxes;
    TreeFormWindow window;
    kivotest::StorePortsScope ports{[this](StorePorts& p) { p.window = &window.form(); }};
    QStringList heard;
};

TEST_F(TreeEventsWindow, APickWhileTheListFillsOnlyBeeps) {
    const int received = fixed(FixedNodes::kReceived);
    const int shownBefore = window.form().shownNode();
    ASSERT_NE(shownBefore, received);
    window.form().ListFillingSet(true);
    pick(received);
    EXPECT_EQ(heard, QStringList({"beep"}));
    EXPECT_EQ(window.form().shownNode(), shownBefore);

    window.form().ListFillingSet(false);
    pick(fixed(FixedNodes::kSent));
    EXPECT_EQ(window.form().shownNode(), fixed(FixedNodes::kSent));
    EXPECT_FALSE(window.form().ListFilling());
    EXPECT_EQ(heard.size(), 1);
}

TEST_F(TreeEventsWindow, ExpandAndCollapseSetThePictureAndSortBelowTheTop) {
    TreeModule::CreateUserFolder(tree(), fixed(FixedNodes::kReceived), QStringLiteral("f"));
    TreeModule::CreateUserFolder(tree(), fixed(FixedNodes::kSent), QStringLiteral("g"));
    struct ExpandCase {
        FixedNodes::Position node;
        bool sorts;
    } cases[] = {{FixedNodes::kRoot, false},   {FixedNodes::kMail, false},    {FixedNodes::kSettings, false},
                 {FixedNodes::kOther, false},  {FixedNodes::kReceived, true}, {FixedNodes::kSent, true}};
    FolderTreeView* view = window.treeView();
    for (const ExpandCase& c : cases) {
        const int node = fixed(c.node);
        SCOPED_TRACE(tree().key(node).toStdString());
        const QModelIndex index = view->nodeModel()->indexOfNode(node);
        view->collapse(index);
        tree().setSorted(node, false);
        view->expand(index);
        EXPECT_EQ(tree().image(node), QStringLiteral("OPENHOLDER"));
        EXPECT_EQ(tree().isSorted(node), c.sorts);
        view->collapse(index);
        EXPECT_EQ(tree().image(node), QStringLiteral("CLOSEHOLDER"));
    }
    // While the list fills, a beep and the picture stays.
    const QModelIndex received = view->nodeModel()->indexOfNode(fixed(FixedNodes::kReceived));
    heard.clear();
    window.form().ListFillingSet(true);
    view->expand(received);
    EXPECT_EQ(heard, QStringList({"beep"}));
    EXPECT_EQ(tree().image(fixed(FixedNodes::kReceived)), QStringLiteral("CLOSEHOLDER"));
    window.form().ListFillingSet(false);
}

TEST_F(TreeEventsWindow, DeleteRunsTheTreeMenusDeleteUnderTheWorkLock) {
    tree().select(fixed(FixedNodes::kReceived));
    // Another holder of the work lock: nothing happens.
    ASSERT_EQ(ProxyModule::WorkLockTake(0x1234), -1);
    pressDelete();
    EXPECT_TRUE(heard.isEmpty());
    ProxyModule::WorkLockFree(0x1234);

    pressDelete();
    EXPECT_EQ(heard, QStringList({"beep", "「受信済」フォルダーは削除できません！"}));
    EXPECT_EQ(ProxyModule::WorkLockState().freeFlag, -1) << "the lock is given back";
}

TEST_F(TreeEventsWindow, LosingTheFocusClearsTheTreesFlag) {
    window.form().PaneFocusFlags[TreeForm::kTreePane] = true;
    window.form().PaneFocusFlags[TreeForm::kMainListPane] = true;
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(window.treeView(), &out);
    EXPECT_FALSE(window.form().PaneFocusFlags[TreeForm::kTreePane]);
    EXPECT_TRUE(window.form().PaneFocusFlags[TreeForm::kMainListPane]);
}

}  // namespace
