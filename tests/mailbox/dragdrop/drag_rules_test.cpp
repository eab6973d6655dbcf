// Dragging rows and folders onto tree nodes: the start thresholds, which
// lists may be dragged, and the drop matrix per shown node kind.
#include "foundation/tables/table_registry.h"
#include "mailbox/dragdrop/drag_rules.h"
#include "maillib/companions/main_program_hooks.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/node_keys.h"
#include "store/tree/tree_lists.h"
#include "store/tree/user_folders.h"
#include "tests/store/store_window.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

namespace {

using DragRules::ShownNode;

// Runs DragRules through tables of cases: first the press and move states that decide whether a
// drag starts, then what a drop of rows or of a folder does. A ShownNode gives the key and kind of
// the shown node and the fixed node it belongs to, and the rules choose by these. The start tests
// need no tree, while each drop case builds its own DropStation, whose hooks record the messages
// and answer the questions. Folder drops also take the work lock, so their table counts the
// releases.
ShownNode ShownFixed(FixedNodes::Position p, FixedNodes::Position fixed) {
    const QString key = FixedNodes::Key(p);
    return {key, TreeModule::NodeKindOfKey(key), FixedNodes::Key(fixed)};
}

// Either axis is enough and the distance must be more than 10: (10, -10) stays pressed in state 1,
// while (0, -11) starts the drag and moves to state 2. State 0 means the press was given up, as
// for an empty list or one whose rows may not be dragged.
TEST(DragRules, ListDragStartsPastTenTwipsOnDraggableLists) {
    const ShownNode received = ShownFixed(FixedNodes::kReceived, FixedNodes::kReceived);
    struct MoveCase {
        double dx, dy;
        ShownNode shown;
        int rows, selected;
        // Empty when no drag starts. In these cases exactly one selected row gives DROP1, while
        // none or two give DROP2.
        QString picture;
        int stateAfter;
    } cases[] = {
        {0, 0, received, 3, 1, {}, 1},
        {10, -10, received, 3, 1, {}, 1},
        {11, 0, received, 3, 1, QStringLiteral("DROP1"), 2},
        {0, -11, received, 3, 2, QStringLiteral("DROP2"), 2},
        {0, 11, received, 3, 0, QStringLiteral("DROP2"), 2},
        {11, 0, received, 0, 0, {}, 0},
        {11, 0, ShownFixed(FixedNodes::kPacked, FixedNodes::kPacked), 1, 1, QStringLiteral("DROP1"), 2},
        {11, 0, ShownFixed(FixedNodes::kMemo, FixedNodes::kMemo), 1, 1, QStringLiteral("DROP1"), 2},
        {11, 0, ShownFixed(FixedNodes::kUserSettings, FixedNodes::kUserSettings), 1, 1, QStringLiteral("DROP1"), 2},
        {11, 0, ShownFixed(FixedNodes::kGroupSettings, FixedNodes::kGroupSettings), 1, 1, {}, 0},
        {11, 0, ShownFixed(FixedNodes::kJunk, FixedNodes::kJunk), 1, 1, {}, 0},
        {11, 0, ShownFixed(FixedNodes::kUntreated, FixedNodes::kUntreated), 1, 1, {}, 0},
        {11, 0, ShownFixed(FixedNodes::kAccountSettings, FixedNodes::kAccountSettings), 1, 1, {}, 0},
        {11, 0, ShownFixed(FixedNodes::kMailerSettings, FixedNodes::kMailerSettings), 1, 1, {}, 0},
        {11, 0, ShownFixed(FixedNodes::kAddressSettings, FixedNodes::kAddressSettings), 1, 1, {}, 0},
        {11, 0, {QStringLiteral("MU-0001"), NodeKinds::kByUser, FixedNodes::Key(FixedNodes::kByUser)}, 1, 1, {}, 0},
    };
    for (const MoveCase& c : cases) {
        DragRules::DragState drag;
        // The press point is the origin, so the move below goes to 1000 + dx, 2000 + dy; a new
        // DragState per case keeps the states apart.
        drag.listPress(false, 1000, 2000);
        EXPECT_EQ(drag.listMove(1000 + c.dx, 2000 + c.dy, c.shown, c.rows, c.selected), c.picture) << c.shown.key.toStdString();
        EXPECT_EQ(drag.listState(), c.stateAfter) << c.shown.key.toStdString() << " " << c.dx << "," << c.dy;
    }
    DragRules::DragState clicked;
    clicked.listPress(true, 0, 0);
    EXPECT_EQ(clicked.listState(), 0) << "the right button opens the menu";
    clicked.listPress(false, 0, 0);
    EXPECT_EQ(clicked.reset(), 1);
    EXPECT_EQ(clicked.listState(), 0) << "a release without moving ends it";
}

// Here both axes must pass 50, in either direction: (50, 60) does not start, (-51, -51) does. The
// receive and account settings nodes do not start even at 60, as their folders cannot be moved.
TEST(DragRules, FolderDragNeedsFiftyTwipsBothWays) {
    const QString received = FixedNodes::Key(FixedNodes::kReceived);
    struct TreeCase {
        QString fixedKey;
        double dx, dy;
        bool starts;
    } cases[] = {
        {received, 60, 20, false},
        {received, 60, 60, true},
        {received, 50, 60, false},
        {received, -51, -51, true},
        {FixedNodes::Key(FixedNodes::kUserSettings), 60, 60, true},
        {FixedNodes::Key(FixedNodes::kSaveHolder), 60, 60, true},
        {FixedNodes::Key(FixedNodes::kReceive), 60, 60, false},
        {FixedNodes::Key(FixedNodes::kAccountSettings), 60, 60, false},
    };
    for (const TreeCase& c : cases) {
        DragRules::DragState drag;
        ASSERT_TRUE(drag.treePress(false, 500, 500, 40, false));
        drag.treeMove(501, 501, c.fixedKey, false);  // arms the drag when the folder may move
        EXPECT_EQ(drag.treeMove(500 + c.dx, 500 + c.dy, c.fixedKey, false), c.starts) << c.dx << "," << c.dy;
        EXPECT_EQ(drag.treePressNode(), 40);
    }
    DragRules::DragState filling;
    EXPECT_FALSE(filling.treePress(false, 0, 0, 7, true)) << "no press while a list fills";
    EXPECT_EQ(filling.treeState(), 0);
    filling.treePress(false, 0, 0, 7, false);
    filling.treePress(false, 0, 0, 0, false);
    EXPECT_EQ(filling.treePressNode(), 7) << "empty tree space keeps the node pressed before";
    filling.treeMove(1, 1, received, false);
    // The distance is ample and the drag was armed, so it is the true in the last argument that
    // holds it back.
    EXPECT_FALSE(filling.treeMove(100, 100, received, true));
    EXPECT_EQ(filling.reset(), 2);
}

// A station with the fixed tree, a folder under 受信済 with a child, a user
// folder, a period node of 圧縮保存 and the messages written down.
class DropStation {
public:
    // The members exist before this body runs, so the hooks may use them through this. The lists
    // are loaded before the fixed tree is made, and the folders come after it because they hang on
    // its fixed nodes.
    DropStation() {
        MainProgramHooks hooks;
        hooks.msgOk = [this](const QString& text, int) { messages << text; };
        hooks.msgYesNo = [this](const QString& text, int, int) {
            messages << text;
            return answer;
        };
        InstallMainProgramHooks(hooks);
        TreeModule::LoadTreeLists();
        TreeModule::FixedTreeMake(tree, QStringLiteral("Kivo Mail"), QStringLiteral("[範囲]"));
        // The folder keys used in the tests come from this order: a becomes TH-1000, its child b
        // TH-1001 and the user folder u TU-25000.
        const int folder = TreeModule::CreateUserFolder(tree, tree.fixedIndex(FixedNodes::kReceived), QStringLiteral("a"));
        TreeModule::CreateUserFolder(tree, folder, QStringLiteral("b"));
        TreeModule::CreateUserFolder(tree, tree.fixedIndex(FixedNodes::kUserSettings), QStringLiteral("u"));
        tree.addNode(tree.fixedIndex(FixedNodes::kPacked), QStringLiteral("TA-2002/04/30"), QStringLiteral("p"), QStringLiteral("p"));
    }
    // The installed hooks hold this; empty ones replace them so that no later message reaches a
    // destroyed station.
    ~DropStation() { InstallMainProgramHooks({}); }
    DropStation(const DropStation&) = delete;
    DropStation& operator=(const DropStation&) = delete;

    kivotest::TempProgramFolder folder;
    kivotest::LoadedTreeWindow window;
    FolderTree tree;
    QStringList messages;
    // What the yes/no question returns: 6 lets the drop go on, 7 stops it.
    int answer = 6;
};

TEST(DragRules, RowDropsPerShownKind) {
    using DragRules::RowDrop;
    const ShownNode received = ShownFixed(FixedNodes::kReceived, FixedNodes::kReceived);
    const ShownNode packed = ShownFixed(FixedNodes::kPacked, FixedNodes::kPacked);
    const ShownNode users = ShownFixed(FixedNodes::kUserSettings, FixedNodes::kUserSettings);
    const ShownNode memo = ShownFixed(FixedNodes::kMemo, FixedNodes::kMemo);
    struct RowCase {
        ShownNode shown;
        QString target;
        int answer;
        // The key the drop goes to, which can differ from the target: TA-2002/04/30 from the
        // received list asks first, then 6 gives the root of the packed branch and 7 gives
        // nothing. Empty means refused.
        QString accepted;
        RowDrop operation;
        QStringList messages;
    } cases[] = {
        {received, received.key, 6, {}, RowDrop::None, {QStringLiteral("自分自身を選択することはできません！")}},
        {received, QStringLiteral("TH-1000"), 6, QStringLiteral("TH-1000"), RowDrop::MoveMails, {}},
        {received, FixedNodes::Key(FixedNodes::kReceivedRange), 6, {}, RowDrop::None, {QStringLiteral("メールホルダー以外は選択できません！")}},
        {received, QStringLiteral("TA-2002/04/30"), 6, packed.key, RowDrop::MoveMails, {QStringLiteral("選択を圧縮保存のルートホルダーに変更します！")}},
        {received, QStringLiteral("TA-2002/04/30"), 7, {}, RowDrop::None, {QStringLiteral("選択を圧縮保存のルートホルダーに変更します！")}},
        {packed, QStringLiteral("TA-2002/04/30"), 6, {}, RowDrop::None, {QStringLiteral("圧縮－圧縮間は選択することはできません！")}},
        {packed, FixedNodes::Key(FixedNodes::kJunk), 6, FixedNodes::Key(FixedNodes::kJunk), RowDrop::MoveMails, {}},
        {memo, FixedNodes::Key(FixedNodes::kUntreated), 6, {}, RowDrop::None, {QStringLiteral("未処理を選択することはできません！")}},
        {users, QStringLiteral("TU-25000"), 6, QStringLiteral("TU-25000"), RowDrop::MoveUsers, {}},
        {users, QStringLiteral("TH-1000"), 6, {}, RowDrop::None, {QStringLiteral("登録元と登録先のモードが違います！")}},
        {ShownFixed(FixedNodes::kJunk, FixedNodes::kJunk), QStringLiteral("TH-1000"), 6, {}, RowDrop::None, {}},
    };
    for (const RowCase& c : cases) {
        DropStation station;
        station.answer = c.answer;
        // Starts at a value other than None, so a refusal that left it unset would show.
        RowDrop operation = RowDrop::MoveUsers;
        EXPECT_EQ(DragRules::CheckRowDrop(station.tree, c.shown, c.target, operation), c.accepted) << c.target.toStdString();
        EXPECT_EQ(operation, c.operation) << c.target.toStdString();
        EXPECT_EQ(station.messages, c.messages) << c.target.toStdString();
    }
}

// The lock functions are passed as plain function pointers, which cannot capture, so their counts
// live at file level.
int g_lockGrants = 0;
int g_lockFrees = 0;
// The comma returns -1 after counting; a nonzero answer means the lock is granted, the 0 of
// RefuseLock that it is taken.
int GrantLock() { return ++g_lockGrants, -1; }
int RefuseLock() { return 0; }
void FreeLock() { ++g_lockFrees; }

TEST(DragRules, FolderDropsUnderTheWorkLock) {
    using DragRules::FolderDrop;
    const ShownNode received = ShownFixed(FixedNodes::kReceived, FixedNodes::kReceived);
    const QString top = FixedNodes::Key(FixedNodes::kReceived);
    // A folder node the tree shows but whose row is gone from the tree table.
    const QString rowless = QStringLiteral("TH-1500");
    struct FolderCase {
        ShownNode shown;
        QString target, source;
        int (*lockGet)();
        FolderDrop result;
        QStringList messages;
        // The lock is given back once if it was granted, even when the move then fails, as for
        // rowless. A drop refused for its target, or answered Busy, never had it and frees
        // nothing.
        int frees;
    } cases[] = {
        {received, QString(), QStringLiteral("TH-1000"), GrantLock, FolderDrop::NoFolder, {}, 0},
        {received, top, QString(), GrantLock, FolderDrop::NoFolder, {}, 0},
        {received, QStringLiteral("TH-1001"), QStringLiteral("TH-1000"), GrantLock, FolderDrop::Refused, {QStringLiteral("移動先に子供は選択できません！")}, 0},
        {received, QStringLiteral("TU-25000"), QStringLiteral("TH-1000"), GrantLock, FolderDrop::Refused, {QStringLiteral("移動元と移動先のモードが違います！")}, 0},
        {received, top, QStringLiteral("TH-1001"), RefuseLock, FolderDrop::Busy, {}, 0},
        {received, top, rowless, GrantLock, FolderDrop::NotMoved, {}, 1},
        {received, top, QStringLiteral("TH-1001"), GrantLock, FolderDrop::Moved, {}, 1},
    };
    for (const FolderCase& c : cases) {
        DropStation station;
        // Added to the tree alone, below TH-1000, so the move gets past the checks and takes the
        // lock before it fails.
        station.tree.addNode(station.tree.indexOfKey(QStringLiteral("TH-1000")), rowless, QStringLiteral("r"), QStringLiteral("r"));
        g_lockFrees = 0;
        EXPECT_EQ(DragRules::DropFolder(station.tree, c.shown, c.target, c.source, c.lockGet, FreeLock), c.result)
            << c.target.toStdString() << " " << c.source.toStdString();
        EXPECT_EQ(station.messages, c.messages) << c.source.toStdString();
        EXPECT_EQ(g_lockFrees, c.frees) << c.source.toStdString();
        // Looked up after the drop, by key, since a move may change node indices; the source must
        // sit below the target exactly when the result is Moved. For TH-1001 the parent is TH-1000
        // before and the received node after.
        const int parent = station.tree.parent(station.tree.indexOfKey(c.source));
        EXPECT_EQ(!c.target.isEmpty() && station.tree.key(parent) == c.target, c.result == FolderDrop::Moved)
            << c.source.toStdString();
    }
    // The mode depends on the shown node alone, so no station is needed.
    EXPECT_EQ(DragRules::FolderDropMode(ShownFixed(FixedNodes::kUserSettings, FixedNodes::kUserSettings)), 16);
    EXPECT_EQ(DragRules::FolderDropMode(ShownFixed(FixedNodes::kSaveHolder, FixedNodes::kSaveHolder)), 12);
}

}  // namespace
