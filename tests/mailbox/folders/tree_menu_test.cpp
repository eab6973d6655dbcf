// The tree menu and label editing: which nodes may be renamed, moved and
// deleted, the messages for the others, and what each command changes.
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "mailbox/folders/tree_menu.h"
#include "maillib/companions/main_program_hooks.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/tree_lists.h"
#include "store/tree/user_folders.h"
#include "tests/store/store_window.h"
#include "tests/support/temp_program_folder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Provides a tree with the fixed nodes, one user folder under 送信済 and one per-user node, together
// with a registered user table. Beeps and message boxes go into one list, so a test can check
// their order as well as their text. The hooks capture this and the registry holds the table's
// address, so the object must not be copied or moved.
class MenuStation {
public:
    MenuStation() {
        AllDEF::SetTableColumns(TableKinds::kUser, users);
        RegisterTable(MailBoxes::kUsers, &users);
        MainProgramHooks hooks;
        hooks.beep = [this] { messages << QStringLiteral("beep"); };
        hooks.msgOk = [this](const QString& text, int) { messages << text; };
        InstallMainProgramHooks(hooks);
        TreeModule::LoadTreeLists();
        TreeModule::FixedTreeMake(tree, QStringLiteral("Kivo Mail"), QStringLiteral("[範囲]"));
        // New nodes need a parent, so this has to follow FixedTreeMake. The returned indexes are
        // kept because the tests select and edit these two nodes.
        folderNode = TreeModule::CreateUserFolder(tree, tree.fixedIndex(FixedNodes::kSent), QStringLiteral("f"));
        // The digits after "MU-" are the user id: deleting this node removes the users whose id is
        // 0007.
        perUser = tree.addNode(tree.fixedIndex(FixedNodes::kByUser), QStringLiteral("MU-0007"), QStringLiteral("太郎"),
                               QStringLiteral("太郎"));
    }
    // Both registrations refer to this object, so they are withdrawn while its members still
    // exist.
    ~MenuStation() {
        InstallMainProgramHooks({});
        RegisterTable(MailBoxes::kUsers, nullptr);
    }
    MenuStation(const MenuStation&) = delete;
    MenuStation& operator=(const MenuStation&) = delete;

    kivotest::TempProgramFolder folder;
    kivotest::LoadedTreeWindow window;
    Table users;
    FolderTree tree;
    QStringList messages;
    int folderNode = 0;
    int perUser = 0;
};

TEST(TreeMenu, OnlyTheUsersOwnNodesChange) {
    struct NodeCase {
        FixedNodes::Position fixed;  // 0: the folder made under 送信済
        bool renames;
        int moveMode;
        // An empty text means that the deletion is expected to succeed.
        QString deleteRefusal;
    } cases[] = {
        {FixedNodes::kReceived, false, 0, QStringLiteral("「受信済」フォルダーは削除できません！")},
        {FixedNodes::kUserSettings, false, 0, QStringLiteral("「ユーザー設定」フォルダーは削除できません！")},
        {FixedNodes::kByUser, false, 0, QStringLiteral("「ユーザー別」フォルダーは削除できません！")},
        {FixedNodes::kReceive, false, 0, QStringLiteral("「受信」フォルダーは削除できません！")},
        {FixedNodes::kRoot, true, 14, {}},
    };
    // Each case needs a station of its own, since a deletion changes the tree and the messages
    // pile up.
    for (const NodeCase& c : cases) {
        MenuStation station;
        const int node = c.fixed == FixedNodes::kRoot ? station.folderNode : station.tree.fixedIndex(c.fixed);
        const QString tag = station.tree.tag(node);
        SCOPED_TRACE(tag.toStdString());
        // BeginRename, MoveMode and DeleteFolder are given no node and act on the selected one;
        // only BeforeLabelEdit is told which node it concerns.
        station.tree.select(node);
        EXPECT_EQ(TreeMenu::BeginRename(station.tree), c.renames);
        EXPECT_EQ(TreeMenu::BeforeLabelEdit(station.tree, node, false), c.renames);
        EXPECT_EQ(TreeMenu::MoveMode(station.tree), c.moveMode);
        if (!c.renames) {
            // One message for each of the three calls above, in their order: two refusals to
            // rename, then one to move. They quote the node's tag.
            EXPECT_EQ(station.messages, (QStringList{u'「' + tag + QStringLiteral("」ホルダーは変更できません！"),
                                                     u'「' + tag + QStringLiteral("」ホルダーは変更できません！"),
                                                     u'「' + tag + QStringLiteral("」フォルダーは移動できません！")}));
        }
        // The deletion check compares the complete list, so the earlier refusals have to go first.
        station.messages.clear();
        int asked = 0;
        // The comma expression counts the question and then answers 6, the value that lets the
        // deletion go ahead.
        const bool deleted = TreeMenu::DeleteFolder(station.tree, 0, [&](const QString&) { return ++asked, 6; });
        EXPECT_EQ(deleted, c.deleteRefusal.isEmpty());
        if (!deleted) {
            EXPECT_EQ(station.messages, (QStringList{QStringLiteral("beep"), c.deleteRefusal}));
        }
        EXPECT_EQ(asked, deleted ? 1 : 0) << "refused nodes ask nothing";
    }
}

TEST(TreeMenu, LabelEditsAndNewFolders) {
    MenuStation station;
    // With true as the last argument even the user's own folder refuses the edit, and each of the
    // two calls beeps once.
    EXPECT_FALSE(TreeMenu::BeforeLabelEdit(station.tree, station.folderNode, true));
    EXPECT_FALSE(TreeMenu::AfterLabelEdit(station.tree, station.folderNode, 1, QStringLiteral("x"), true));
    EXPECT_EQ(station.messages, (QStringList{QStringLiteral("beep"), QStringLiteral("beep")}));
    ASSERT_TRUE(TreeMenu::AfterLabelEdit(station.tree, station.folderNode, 1, QStringLiteral("仕事"), false));
    // The folder made by the station is row 1 of the stored rows, so the new name has to arrive
    // there as well.
    EXPECT_EQ(TreeModule::MailTreeRows().cell(1, 0), QStringLiteral("仕事"));

    // NewFolder works below the selected node, so the selection decides what is made: a stored
    // user folder here, a directory on disk under 保存 further down.
    station.tree.select(station.tree.fixedIndex(FixedNodes::kUserSettings));
    const int made = TreeMenu::NewFolder(station.tree, 10);
    EXPECT_EQ(station.tree.key(made), QStringLiteral("TU-25000"));
    EXPECT_EQ(TreeModule::TreeListChanged[1], 0) << "saved at once";

    station.tree.select(station.tree.fixedIndex(FixedNodes::kSaveHolder));
    const int directory = TreeMenu::NewFolder(station.tree, 12);
    EXPECT_EQ(station.tree.tag(directory), TreeModule::kNewFolderName);
    EXPECT_TRUE(QFileInfo(station.folder.file(QStringLiteral("保存/新規ホルダー"))).isDir());
}

TEST(TreeMenu, DeletingAPerUserNodeDeletesItsUsers) {
    MenuStation station;
    // Two users share the node's id and one does not, so the test shows that every match is
    // removed and the other is left alone.
    for (const char* id : {"0007", "0008", "0007"}) {
        const int row = station.users.addRow(QStringLiteral("u"));
        station.users.setCell(row, UserRow::kUserId, QString::fromLatin1(id));
    }
    station.tree.select(station.perUser);
    // The answer starts as 2, a cancel, and becomes 6 for the second attempt on the same node,
    // which is still selected.
    int answer = 2;
    EXPECT_FALSE(TreeMenu::DeleteFolder(station.tree, 0, [&](const QString& q) {
        EXPECT_EQ(q, QStringLiteral("この［太郎］ホルダーを削除しますか？"));
        return answer;
    }));
    EXPECT_EQ(station.users.rowCount(), 3) << "a cancel changes nothing";
    answer = 6;
    EXPECT_TRUE(TreeMenu::DeleteFolder(station.tree, 0, [&](const QString&) { return answer; }));
    // Of three rows the two with 0007 are gone, so 0008 has moved up to row 1.
    EXPECT_EQ(station.users.rowCount(), 1);
    EXPECT_EQ(station.users.cell(1, UserRow::kUserId), QStringLiteral("0008"));
    // An index of 0 means that the key is no longer in the tree.
    EXPECT_EQ(station.tree.indexOfKey(QStringLiteral("MU-0007")), 0);
}

}  // namespace
