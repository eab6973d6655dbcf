// Dragging in the mailbox window through its views: mouse events on the
// list and the tree as the desktop sends them (the view that took the press
// gets every move and the release), the drop checks with their messages and
// beeps, the drop highlight and the opening of a hovered node, Esc ending a
// drag, and a folder moved under the work lock.
#include "foundation/tables/table_registry.h"
#include "mailbox/ui/dragdrop/window_drag.h"
#include "mailbox/ui/frame/tree_form_window.h"
#include "foundation/ui/node_list_view.h"
#include "mailbox/ui/tree/folder_tree_view.h"
#include "maillib/companions/main_options.h"
#include "maillib/companions/main_program_hooks.h"
#include "proxy/core/work_lock.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/user_folders.h"
#include "tests/maillib/regist/station_boxes.h"
#include "tests/store/store_ports_scope.h"

#include <gtest/gtest.h>

#include <QFile>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

struct DroppedRows {
    DragRules::RowDrop operation;
    QString target;
};

class WindowDragFixture : public ::testing::Test {
protected:
    WindowDragFixture() {
        MainRun::State().endingFlag = 0;
        ProxyModule::WorkLockReset();
        ProxyModule::WorkLockFree(0);
        MainProgramHooks hooks;
        hooks.msgOk = [this](const QString& text, int) { messages << text; };
        hooks.msgYesNo = [this](const QString& text, int, int) {
            messages << text;
            return 7;
        };
        hooks.beep = [this] { ++beeps; };
        InstallMainProgramHooks(hooks);
        Table& receive = boxes.box(MailBoxes::kReceive);
        for (const char* msid : {"KD0001", "KD0002"}) {
            const int row = receive.addRow(QString::fromLatin1(msid));
            receive.setCell(row, MailRow::kMessageId, QString::fromLatin1(msid));
        }
        window.form().Load(0);
        // The list the load leaves to fill, filled as the window's first show fills it.
        window.form().ShownListFill();
        FolderTree& tree = window.folders().tree();
        folder = TreeModule::CreateUserFolder(tree, tree.fixedIndex(FixedNodes::kReceived), QStringLiteral("家族"));
        child = TreeModule::CreateUserFolder(tree, folder, QStringLiteral("学校"));
        window.resize(900, 700);
        window.show();
        window.nodeOpen(tree.fixedIndex(FixedNodes::kReceive));
    }
    ~WindowDragFixture() override {
        InstallMainProgramHooks({});
        MainRun::State().endingFlag = 0;
    }

    FolderTree& tree() { return window.folders().tree(); }
    QWidget* listPort() { return window.listView()->viewport(); }
    QWidget* treePort() { return window.treeView()->viewport(); }

    // A node in sight (its parents open), in screen coordinates.
    QPointF nodePoint(int node) {
        for (int up = tree().parent(node); up != 0; up = tree().parent(up)) tree().setExpanded(up, true);
        QCoreApplication::processEvents();
        FolderTreeView* view = window.treeView();
        const QModelIndex index = view->nodeModel()->indexOfNode(node);
        view->scrollTo(index);
        return treePort()->mapToGlobal(QPointF(view->visualRect(index).center()));
    }
    QPointF rowPoint(int row) {
        const QRect rect = window.listView()->visualRect(window.listView()->model()->index(row - 1, 0));
        return listPort()->mapToGlobal(QPointF(rect.center()));
    }
    // Mouse events go to the view pressed, wherever the pointer is.
    static void mouse(QWidget* port, QEvent::Type type, QPointF global, Qt::MouseButtons held = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, port->mapFromGlobal(global), global, button, held, modifiers);
        QCoreApplication::sendEvent(port, &event);
    }

    TreeFormHooks droppingHooks() {
        TreeFormHooks hooks;
        hooks.rowsDropped = [this](DragRules::RowDrop operation, const QString& target) {
            dropped.push_back({operation, target});
        };
        return hooks;
    }

    kivotest::StationBoxes boxes;
    std::vector<DroppedRows> dropped;
    TreeFormWindow window{droppingHooks()};
    kivotest::StorePortsScope ports{[this](StorePorts& p) { p.window = &window.form(); }};
    QStringList messages;
    int beeps = 0;
    int folder = 0;
    int child = 0;
};

// Rows of 受信 dropped on nodes: a mail folder takes them (through the move
// hook), the refusals show their text and beep; one row dragged shows DROP1,
// both (pressed on one of them) DROP2.
TEST_F(WindowDragFixture, RowsDroppedOnTreeNodes) {
    struct RowDropCase {
        const char* name;
        int target;  // fixed position; 0 the user folder
        bool bothRows;
        QString picture;
        QStringList messages;
        bool moved;
    };
    const RowDropCase cases[] = {
        {"user folder", 0, false, QStringLiteral("DROP1"), {}, true},
        {"both rows to the user folder", 0, true, QStringLiteral("DROP2"), {}, true},
        {"the range below 受信済", FixedNodes::kReceivedRange, false, QStringLiteral("DROP1"),
         {QStringLiteral("メールホルダー以外は選択できません！")}, false},
        {"the shown node", FixedNodes::kReceive, false, QStringLiteral("DROP1"),
         {QStringLiteral("自分自身を選択することはできません！")}, false},
    };
    for (const RowDropCase& c : cases) {
        messages.clear();
        dropped.clear();
        beeps = 0;
        tree().setExpanded(folder, false);
        const int target = c.target == 0 ? folder : tree().fixedIndex(c.target);
        const QPointF over = nodePoint(target);
        window.listView()->clearSelection();
        window.rowShow(1);
        QCoreApplication::processEvents();
        if (c.bothRows) {
            mouse(listPort(), QEvent::MouseButtonPress, rowPoint(2), Qt::LeftButton, Qt::ControlModifier);
            mouse(listPort(), QEvent::MouseButtonRelease, rowPoint(2), Qt::NoButton, Qt::ControlModifier);
            ASSERT_EQ(window.listView()->selectionModel()->selectedRows().size(), 2) << c.name;
        }
        const QPointF start = rowPoint(c.bothRows ? 2 : 1);
        mouse(listPort(), QEvent::MouseButtonPress, start);
        mouse(listPort(), QEvent::MouseMove, start);  // no movement: nothing yet
        EXPECT_EQ(window.drag()->picture(), QString()) << c.name;
        mouse(listPort(), QEvent::MouseMove, over);
        EXPECT_EQ(window.drag()->picture(), c.picture) << c.name;
        EXPECT_NE(QApplication::overrideCursor(), nullptr) << c.name;
        EXPECT_EQ(window.treeView()->dropHighlight(), target) << c.name;
        if (c.target == 0) {
            EXPECT_TRUE(tree().isExpanded(folder)) << c.name << ": a hovered node with children opens";
        }
        mouse(listPort(), QEvent::MouseButtonRelease, over, Qt::NoButton);
        EXPECT_EQ(messages, c.messages) << c.name;
        EXPECT_EQ(beeps, c.moved ? 0 : 1) << c.name;
        ASSERT_EQ(dropped.size(), c.moved ? 1U : 0U) << c.name;
        if (c.moved) {
            EXPECT_EQ(dropped.front().operation, DragRules::RowDrop::MoveMails) << c.name;
            EXPECT_EQ(dropped.front().target, tree().key(folder)) << c.name;
        }
        EXPECT_EQ(window.drag()->picture(), QString()) << c.name;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.name;
        EXPECT_EQ(window.treeView()->dropHighlight(), 0) << c.name;
        EXPECT_EQ(window.drag()->state().listState(), 0) << c.name;
    }
}

// The window's own move of dropped mail rows: the file goes to the folder's
// box first, then the row, with the folder as its place.
TEST_F(WindowDragFixture, DroppedMailsMoveIntoTheFolder) {
    for (const char* msid : {"KD0001", "KD0002"}) {
        QFile file(MailBoxPath(MailBoxes::kReceive) + QString::fromLatin1(msid));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Subject: x\r\n\r\nbody\r\n");
    }
    window.rowShow(1);
    window.RowsDroppedMove(DragRules::RowDrop::MoveMails, tree().key(folder));
    const Table& received = boxes.box(MailBoxes::kReceived);
    ASSERT_EQ(received.rowCount(), 1);
    EXPECT_EQ(received.cell(1, MailRow::kMessageId), QStringLiteral("KD0001"));
    EXPECT_EQ(received.cell(1, MailRow::kTreeInfo), tree().key(folder));
    EXPECT_TRUE(QFile::exists(MailBoxPath(MailBoxes::kReceived) + QStringLiteral("KD0001")));
    EXPECT_FALSE(QFile::exists(MailBoxPath(MailBoxes::kReceive) + QStringLiteral("KD0001")));
    EXPECT_EQ(boxes.box(MailBoxes::kReceive).rowCount(), 1);

    // Refused while another command holds the work lock: nothing moves.
    ASSERT_EQ(ProxyModule::WorkLockTake(1), -1);
    window.rowShow(1);
    window.RowsDroppedMove(DragRules::RowDrop::MoveMails, tree().key(folder));
    EXPECT_EQ(boxes.box(MailBoxes::kReceive).rowCount(), 1);
    ProxyModule::WorkLockFree(1);
}

// Esc ends a running drag: the picture goes and a release over a mail
// folder drops nothing.
TEST_F(WindowDragFixture, EscEndsTheDrag) {
    const QPointF over = nodePoint(folder);
    window.rowShow(1);
    QCoreApplication::processEvents();
    mouse(listPort(), QEvent::MouseButtonPress, rowPoint(1));
    mouse(listPort(), QEvent::MouseMove, over);
    ASSERT_EQ(window.drag()->picture(), QStringLiteral("DROP1"));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &esc);
    EXPECT_EQ(window.drag()->picture(), QString());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(window.drag()->state().listState(), 0);
    mouse(listPort(), QEvent::MouseMove, over + QPointF(1, 0));
    mouse(listPort(), QEvent::MouseButtonRelease, over, Qt::NoButton);
    EXPECT_TRUE(dropped.empty());
    EXPECT_EQ(beeps, 0);
}

// A folder of 受信済 dragged onto 受信済: it starts only past 50 twips in
// both directions and moves under the work lock; refused while another
// command holds the lock.
TEST_F(WindowDragFixture, FolderDraggedOntoItsArea) {
    const int received = tree().fixedIndex(FixedNodes::kReceived);
    const QString childKey = tree().key(child);
    for (const bool lockHeld : {true, false}) {
        ProxyModule::WorkLockFree(0);
        if (lockHeld) {
            ASSERT_EQ(ProxyModule::WorkLockTake(1), -1);
        }
        const QPointF target = nodePoint(received);
        const QPointF start = nodePoint(tree().indexOfKey(childKey));
        mouse(treePort(), QEvent::MouseButtonPress, start);
        mouse(treePort(), QEvent::MouseMove, start + QPointF(1, 1));
        mouse(treePort(), QEvent::MouseMove, start + QPointF(3, 20));  // 45 twips across: not yet
        EXPECT_EQ(window.drag()->picture(), QString());
        mouse(treePort(), QEvent::MouseMove, target);
        EXPECT_EQ(window.drag()->picture(), QStringLiteral("DROP1"));
        EXPECT_EQ(window.treeView()->dropHighlight(), received);
        mouse(treePort(), QEvent::MouseButtonRelease, target, Qt::NoButton);
        EXPECT_EQ(window.drag()->picture(), QString());
        EXPECT_EQ(window.treeView()->dropHighlight(), 0);
        const int parent = tree().parent(tree().indexOfKey(childKey));
        EXPECT_EQ(parent, lockHeld ? folder : received) << (lockHeld ? "lock held" : "lock free");
        if (lockHeld) ProxyModule::WorkLockFree(1);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

}  // namespace
