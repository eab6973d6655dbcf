// User folders under 受信済 and ユーザー設定: their tree files after each
// change, the references a deletion clears, and the check of a chosen target.
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table_file.h"
#include "store/tree/node_keys.h"
#include "store/tree/tree_lists.h"
#include "store/tree/user_folders.h"
#include "tests/store/folder_station.h"
#include "tests/support/tree_file_bytes.h"

#include <gtest/gtest.h>

namespace {

using FixedNodes::Position;
using kivotest::FolderStation;
using kivotest::TreeFileBytes;

// Runs one chain of changes, create, nest, rename, move and delete, in both areas, and compares
// the whole tree file after each step. Every step starts from the tree the one before left.
TEST(UserFolders, EachChangeLeavesTheTreeFileAsExpected) {
    struct AreaCase {
        Position holder;
        const char* file;
        // The holder's key is what the file gives as the parent of a top folder. The first two new
        // folders take the two keys that follow here, numbered in order.
        const char* holderKey;
        const char* first;
        const char* second;
    } cases[] = {
        {FixedNodes::kReceived, "TreeMailINF.inf", "TH-0005", "TH-1000", "TH-1001"},
        {FixedNodes::kUserSettings, "TreeUserINF.inf", "TU-0025", "TU-25000", "TU-25001"},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.file);
        // A new station for each area, so that the numbering starts again at the first key.
        FolderStation station;
        const QString file = QString::fromLatin1(c.file);
        // Creating a folder is followed by a save here before the file is read. After a rename, a
        // move or a deletion the file is read directly, because those calls write it themselves.
        auto saved = [&] {
            TreeModule::SaveTreeLists();
            return station.folder.get(file);
        };

        const int first = TreeModule::CreateUserFolder(station.tree, station.fixed(c.holder), QStringLiteral("新規ホルダー"));
        ASSERT_NE(first, 0);
        EXPECT_EQ(station.tree.key(first), QString::fromLatin1(c.first));
        EXPECT_EQ(station.tree.selected(), first) << "a new folder is selected for naming";
        EXPECT_EQ(saved(), TreeFileBytes({{"新規ホルダー", c.first, c.holderKey}}));

        // The second folder goes below the first, so its record names the first folder's key as
        // parent and not the holder's.
        const int second = TreeModule::CreateUserFolder(station.tree, first, QStringLiteral("子"));
        ASSERT_NE(second, 0);
        EXPECT_EQ(saved(), TreeFileBytes({{"新規ホルダー", c.first, c.holderKey}, {"子", c.second, c.first}}));

        // Records refer to their parent by key, so the child's record stays as it was when the
        // parent gets a new name.
        ASSERT_TRUE(TreeModule::RenameUserFolder(station.tree, first, QStringLiteral("家族")));
        EXPECT_EQ(station.tree.tag(first), QStringLiteral("家族"));
        EXPECT_EQ(station.folder.get(file), TreeFileBytes({{"家族", c.first, c.holderKey}, {"子", c.second, c.first}}));

        // The target's key comes before the key of the folder to move. The child leaves its parent
        // and becomes its sibling directly under the holder.
        EXPECT_EQ(TreeModule::MoveUserFolder(station.tree, station.fixedKey(c.holder), QString::fromLatin1(c.second)),
                  TreeModule::FolderMove::Moved);
        EXPECT_EQ(station.folder.get(file), TreeFileBytes({{"家族", c.first, c.holderKey}, {"子", c.second, c.holderKey}}));
        // The index is looked up by key again, because a move rebuilds the nodes and an index from
        // before may no longer fit.
        EXPECT_EQ(station.tree.parent(station.tree.indexOfKey(QString::fromLatin1(c.second))), station.fixed(c.holder));

        // The second folder was moved out before, so deleting the first leaves it in the file. Had
        // it still been a child, it would have gone too.
        ASSERT_TRUE(TreeModule::DeleteUserFolder(station.tree, station.tree.indexOfKey(QString::fromLatin1(c.first))));
        EXPECT_EQ(station.folder.get(file), TreeFileBytes({{"子", c.second, c.holderKey}}));
        EXPECT_EQ(station.tree.indexOfKey(QString::fromLatin1(c.first)), 0);
        EXPECT_TRUE(station.messages.isEmpty()) << station.messages.join(u'|').toStdString();
    }
}

TEST(UserFolders, RefusedWhereNoFolderMayBe) {
    FolderStation station;
    // These fixed nodes take no user folders. Each attempt must beep, give the message and leave
    // the number of nodes as it was.
    for (Position p : {FixedNodes::kReceive, FixedNodes::kMemo, FixedNodes::kByUser}) {
        station.messages.clear();
        const int before = station.tree.nodeCount();
        EXPECT_EQ(TreeModule::CreateUserFolder(station.tree, station.fixed(p), QStringLiteral("x")), 0);
        EXPECT_EQ(station.messages, (QStringList{QStringLiteral("beep"), QStringLiteral("ここにフォルダーを作成することはできません。")}));
        EXPECT_EQ(station.tree.nodeCount(), before);
    }
    EXPECT_EQ(TreeModule::MailTreeRows().rowCount(), 0);
    // The change mark must stay 0 as well; otherwise the next save would write a tree that did not
    // change.
    EXPECT_EQ(TreeModule::TreeListChanged[0], 0);
    // The nodes that head the areas are fixed and cannot be deleted as a user folder can.
    EXPECT_FALSE(TreeModule::DeleteUserFolder(station.tree, station.fixed(FixedNodes::kReceived)));
    EXPECT_FALSE(TreeModule::DeleteUserFolder(station.tree, station.fixed(FixedNodes::kUserSettings)));
    EXPECT_NE(station.fixed(FixedNodes::kReceived), 0);
}

TEST(UserFolders, DeletionClearsEveryReferenceBelowIt) {
    FolderStation station;
    // Builds a chain of three folders, a over b over c, under 受信済 and a separate folder d under
    // 送信済. Deleting a must reach c two levels down and leave d alone.
    const int top = TreeModule::CreateUserFolder(station.tree, station.fixed(FixedNodes::kReceived), QStringLiteral("a"));
    const int mid = TreeModule::CreateUserFolder(station.tree, top, QStringLiteral("b"));
    TreeModule::CreateUserFolder(station.tree, mid, QStringLiteral("c"));
    const int other = TreeModule::CreateUserFolder(station.tree, station.fixed(FixedNodes::kSent), QStringLiteral("d"));
    // The key is read before the deletion, since the index of d may differ afterwards.
    const QString otherKey = station.tree.key(other);
    // Folders of both holders are kept in the same tree list, so it has four rows.
    ASSERT_EQ(TreeModule::MailTreeRows().rowCount(), 4);

    // Mail filed in each of the three folders and in the one that stays.
    const QStringList filed{QStringLiteral("TH-1000"), QStringLiteral("TH-1001"), QStringLiteral("TH-1002"), otherKey};
    // Both boxes get the same four mails: rows 1 to 3 point into the chain and row 4 to the folder
    // that stays. A mail's box does not limit which folder it may name.
    for (int box : {MailBoxes::kReceived, MailBoxes::kSent}) {
        for (const QString& key : filed) {
            const int row = station.table(box).addRow(QStringLiteral("mail"));
            station.table(box).setCell(row, MailRow::kTreeInfo, key);
        }
    }
    Table& users = station.table(MailBoxes::kUsers);
    // One row holds a reference to a deleted folder and one to a kept folder, so the clearing has
    // to go cell by cell. The first names c, the deepest folder, and the address below names b.
    const int user = users.addRow(QStringLiteral("u"));
    users.setCell(user, UserRow::kRecvTreeId, QStringLiteral("TH-1002"));
    users.setCell(user, UserRow::kSendTreeId, otherKey);
    Table& addresses = station.table(MailBoxes::kAddressBook);
    const int address = addresses.addRow(QStringLiteral("n"));
    addresses.setCell(address, AddressRow::kRecvTreeId, QStringLiteral("TH-1001"));
    addresses.setCell(address, AddressRow::kSendTreeId, otherKey);

    // One call on the top folder removes all three rows of the chain from the tree list and leaves
    // only d.
    ASSERT_TRUE(TreeModule::DeleteUserFolder(station.tree, top));
    EXPECT_EQ(TreeModule::MailTreeRows().rowCount(), 1);
    // The cleared cells are on disk with the tree: after an unclean end no
    // row names a number the next folder may take.
    const auto load = [](Table& table, int box, TableKind kind) {
        // A fresh table needs the columns of its kind before its file is read into it.
        AllDEF::SetTableColumns(kind, table);
        LVBaseModule::LoadTableFile(table, TableFileName(box), 100, 0);
    };
    using Both = std::initializer_list<const Table*>;
    for (int box : {MailBoxes::kReceived, MailBoxes::kSent}) {
        Table onDisk;
        load(onDisk, box, TableKinds::kMail);
        // The table in memory and the one read from disk have to agree, which shows that the
        // deletion saved the tables and not only changed them.
        for (const Table* table : Both{&station.table(box), &onDisk}) {
            // The mails themselves stay; only the cell naming the folder is emptied.
            ASSERT_EQ(table->rowCount(), 4) << box;
            for (int row = 1; row <= 3; ++row) EXPECT_EQ(table->cell(row, MailRow::kTreeInfo), QString()) << box << row;
            EXPECT_EQ(table->cell(4, MailRow::kTreeInfo), otherKey);
        }
    }
    Table usersOnDisk;
    Table addressesOnDisk;
    load(usersOnDisk, MailBoxes::kUsers, TableKinds::kUser);
    load(addressesOnDisk, MailBoxes::kAddressBook, TableKinds::kAddress);
    for (const Table* table : Both{&users, &usersOnDisk}) {
        EXPECT_EQ(table->cell(user, UserRow::kRecvTreeId), QString());
        EXPECT_EQ(table->cell(user, UserRow::kSendTreeId), otherKey);
    }
    for (const Table* table : Both{&addresses, &addressesOnDisk}) {
        EXPECT_EQ(table->cell(address, AddressRow::kRecvTreeId), QString()) << "a reused number would point here";
        EXPECT_EQ(table->cell(address, AddressRow::kSendTreeId), otherKey);
    }
}

TEST(UserFolders, MoveRebuildsTheSubtreeAndRefusesItsOwnChildren) {
    FolderStation station;
    const int a = TreeModule::CreateUserFolder(station.tree, station.fixed(FixedNodes::kReceived), QStringLiteral("a"));
    const int b = TreeModule::CreateUserFolder(station.tree, a, QStringLiteral("b"));
    TreeModule::CreateUserFolder(station.tree, b, QStringLiteral("c"));
    // The keys are kept instead of the indexes, because they still name the same folders after the
    // move.
    const QString aKey = station.tree.key(a);
    const QString bKey = station.tree.key(b);
    using TreeModule::FolderMove;
    // The target b lies below a, so the move would cut the branch off from the tree. A folder as
    // its own target gets the same answer.
    EXPECT_EQ(TreeModule::MoveUserFolder(station.tree, bKey, aKey), FolderMove::IntoItself);
    EXPECT_EQ(TreeModule::MoveUserFolder(station.tree, aKey, aKey), FolderMove::IntoItself);
    // Target and source each get their own answer when the key is unknown: an unknown folder to
    // move is NotMovable, an unknown place to put it is NoTarget.
    EXPECT_EQ(TreeModule::MoveUserFolder(station.tree, QStringLiteral("TH-1000"), QStringLiteral("TH-9999")),
              FolderMove::NotMovable);
    EXPECT_EQ(TreeModule::MoveUserFolder(station.tree, QStringLiteral("TH-9999"), bKey), FolderMove::NoTarget);

    // The refused moves before this left the tree as it was, so a still has b and c below it when
    // it goes to 送信済.
    ASSERT_EQ(TreeModule::MoveUserFolder(station.tree, station.fixedKey(FixedNodes::kSent), aKey), FolderMove::Moved);
    const int moved = station.tree.indexOfKey(aKey);
    EXPECT_EQ(station.tree.parent(moved), station.fixed(FixedNodes::kSent));
    // c is found by its old key, so the nodes rebuilt at the new place keep their keys and names.
    const int c = station.tree.indexOfKey(QStringLiteral("TH-1002"));
    EXPECT_EQ(station.tree.tag(c), QStringLiteral("c"));
    // Two steps up from c, over b, lead to a.
    EXPECT_EQ(station.tree.parent(station.tree.parent(c)), moved) << "the subtree comes along";
}

TEST(UserFolders, NamesThatCannotBeDirectoriesAreRefused) {
    FolderStation station;
    const int node = TreeModule::CreateUserFolder(station.tree, station.fixed(FixedNodes::kReceived), QStringLiteral("a"));
    // Dots are fine within a name, and "..." passes as a whole, but "." and ".." do not, since
    // they mean the folder itself and its parent. The slash, the control characters and the empty
    // name are refused too.
    struct NameCase {
        QString name;
        bool accepted;
    } cases[] = {
        {QStringLiteral("家族 2026"), true}, {QStringLiteral("a.b"), true},     {QStringLiteral("..."), true},
        {QStringLiteral("x/y"), false},      {QStringLiteral("."), false},     {QStringLiteral(".."), false},
        {QString(), false},                  {QStringLiteral("a\tb"), false}, {QString(QChar(0)) + u'a', false},
        {QStringLiteral("a\nb"), false},
    };
    for (const NameCase& c : cases) {
        station.messages.clear();
        EXPECT_EQ(TreeModule::RenameUserFolder(station.tree, node, c.name), c.accepted) << c.name.toStdString();
        // A refusal must give a message and an accepted name none, so the list is emptied before
        // each case.
        EXPECT_EQ(station.messages.isEmpty(), c.accepted) << c.name.toStdString();
        if (c.accepted) {
            EXPECT_EQ(station.tree.tag(node), c.name);
        }
    }
    // The tree list is checked as well as the node: a refused name must not reach the row that is
    // saved.
    EXPECT_NE(TreeModule::MailTreeRows().cell(1, 0), QStringLiteral("x/y"));
}

// Each case puts one target before the check in one mode. It compares the key that comes back,
// empty for a refusal, and the complete list of messages.
TEST(CheckMoveTarget, ModesAgainstTargetKinds) {
    const QString kSelf = QStringLiteral("自分自身を選択することはできません！");
    const QString kUntreated = QStringLiteral("未処理を選択することはできません！");
    const QString kNoHolder = QStringLiteral("メールホルダー以外は選択できません！");
    const QString kChild = QStringLiteral("移動先に子供は選択できません！");
    const QString kMoveMode = QStringLiteral("移動元と移動先のモードが違います！");
    const QString kRegistMode = QStringLiteral("登録元と登録先のモードが違います！");
    const QString kPackPack = QStringLiteral("圧縮－圧縮間は選択することはできません！");
    const QString kAskPacked = QStringLiteral("選択を圧縮保存のルートホルダーに変更します！");

    struct TargetCase {
        // The mode decides which targets fit. The period node TW-0007 is refused in mode 1 and
        // accepted in mode 5. Modes 14 and 13 take targets under the source's own holder, 16 and
        // 15 those under ユーザー設定.
        int mode;
        const char* target;  // a fixed node's key, a folder made below, or a period node
        const char* source;
        // The fixed node that heads the area of the source; its key goes into the check as the
        // last argument.
        Position area;
        // The button given to a question: 6 is Yes and 7 is No. For the packed month
        // TA-2002/04/30, Yes changes the target to the root holder TA-0011 and No gives an empty
        // result.
        int answer;
        const char* result;
        QStringList messages;
    } cases[] = {
        {1, "TH-1000", "TH-1000", FixedNodes::kReceived, 6, "", {kSelf}},
        {1, "TN-0010", "TH-0003", FixedNodes::kReceive, 6, "", {kUntreated}},
        {12, "TN-NONSHOW", "TH-0003", FixedNodes::kReceive, 6, "", {kUntreated}},
        {1, "TW-0007", "TH-0003", FixedNodes::kReceive, 6, "", {kNoHolder}},
        {1, "TH-1000", "TH-0003", FixedNodes::kReceive, 6, "TH-1000", {}},
        {12, "TD-0014", "TH-0003", FixedNodes::kReceive, 6, "TD-0014", {}},
        {5, "TW-0007", "TH-0003", FixedNodes::kReceive, 6, "TW-0007", {}},
        {1, "TA-2002/04/30", "TH-0003", FixedNodes::kReceive, 6, "TA-0011", {kAskPacked}},
        {1, "TA-2002/04/30", "TH-0003", FixedNodes::kReceive, 7, "", {kAskPacked}},
        {1, "TA-0011", "TA-2002/04/30", FixedNodes::kPacked, 6, "", {kPackPack}},
        {14, "TH-1001", "TH-1000", FixedNodes::kReceived, 6, "", {kChild}},
        {14, "TH-0006", "TH-1000", FixedNodes::kReceived, 6, "", {kMoveMode}},
        {14, "TH-0005", "TH-1001", FixedNodes::kReceived, 6, "TH-0005", {}},
        {16, "TU-0025", "TU-25000", FixedNodes::kUserSettings, 6, "TU-0025", {}},
        {16, "TH-0005", "TU-25000", FixedNodes::kUserSettings, 6, "", {kMoveMode}},
        {13, "TH-0006", "TH-0005", FixedNodes::kReceived, 6, "", {kRegistMode}},
        {13, "TH-1001", "TH-0005", FixedNodes::kReceived, 6, "TH-1001", {}},
        {15, "TH-1000", "TU-0025", FixedNodes::kUserSettings, 6, "", {kRegistMode}},
        {15, "TU-25000", "TU-0025", FixedNodes::kUserSettings, 6, "TU-25000", {}},
    };
    for (const TargetCase& c : cases) {
        FolderStation station;
        // The order of creation fixes the keys the cases use: a becomes TH-1000, b below it
        // TH-1001 and u TU-25000.
        const int a = TreeModule::CreateUserFolder(station.tree, station.fixed(FixedNodes::kReceived), QStringLiteral("a"));
        TreeModule::CreateUserFolder(station.tree, a, QStringLiteral("b"));
        TreeModule::CreateUserFolder(station.tree, station.fixed(FixedNodes::kUserSettings), QStringLiteral("u"));
        // The month and the unopened-mail node are not user folders, so they are added to the tree
        // directly with the keys the cases name.
        station.tree.addNode(station.fixed(FixedNodes::kPacked), QStringLiteral("TA-2002/04/30"), QStringLiteral("4月"), QStringLiteral("4月"));
        station.tree.addNode(station.fixed(FixedNodes::kUntreated), QStringLiteral("TN-NONSHOW"), QStringLiteral("未開封"), QStringLiteral("未開封"));
        // Must be set before the check, which may ask during the call.
        station.answer = c.answer;
        const QString source = QString::fromLatin1(c.source);
        const QString result = TreeModule::CheckMoveTarget(station.tree, c.mode, QString::fromLatin1(c.target), source,
                                                           station.fixedKey(c.area));
        SCOPED_TRACE(QStringLiteral("mode %1 target %2").arg(c.mode).arg(QString::fromLatin1(c.target)).toStdString());
        EXPECT_EQ(result, QString::fromLatin1(c.result));
        EXPECT_EQ(station.messages, c.messages);
        // After a refusal by mode or a No, the user sees the source picked again.
        const bool reselects = result.isEmpty() && !c.messages.isEmpty() && !c.messages.contains(kSelf) &&
                               !c.messages.contains(kUntreated) && !c.messages.contains(kPackPack);
        // This holds in both directions: the source is selected after those refusals and is not
        // the selected node in the other cases.
        EXPECT_EQ(station.tree.key(station.tree.selected()) == source, reselects);
    }
}

}  // namespace
