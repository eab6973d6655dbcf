// Node keys, the fixed tree's look-ups and counts, and the tree files.
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/tree_node_row.h"
#include "foundation/tables/table.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/node_keys.h"
#include "store/tree/tree_lists.h"
#include "store/tree/tree_nodes.h"
#include "tests/store/store_window.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/tree_file_bytes.h"

#include <gtest/gtest.h>

namespace {

using FixedNodes::Position;

// Checks the model behind the folder tree: keys are built and taken apart, nodes are traced to
// their fixed ancestors, counts, searches and copies are tried, and the tree files are read and
// rewritten. Nodes are reached by key or by an index that starts at 1 and follows creation order,
// and a fixed node's index equals its position. Yes is -1 and no is 0 in many of the answers.
// Speed mode, the next folder numbers and the loaded lists belong to TreeModule and outlive a
// test, so speed mode is switched back and the lists are loaded anew for each set of files.
TEST(NodeKeys, KindsNumbersAndIds) {
    // The two letters decide, in capitals only: "th-0003" gives 0 although "TH-0003" gives 1. A
    // root key such as "TR-0001" also gives 0, so 0 does not by itself mean a malformed key.
    struct KindCase {
        const char* key;
        int kind;
    } kinds[] = {{"", 0},       {"TR-0001", 0}, {"XX-0001", 0}, {"th-0003", 0},      {"TW-0007", 17},
                 {"MU-0001", 20}, {"TH-0003", 1}, {"TA-2002/04/30", 5}, {"T", 0}, {"MM-3", 22}};
    for (const KindCase& c : kinds) EXPECT_EQ(TreeModule::NodeKindOfKey(QString::fromLatin1(c.key)), c.kind) << c.key;

    // Numbers are padded to at least four digits and never cut: 3 becomes 0003, 25000 stays as it
    // is.
    EXPECT_EQ(TreeModule::MakeNodeKey(1, 3), QStringLiteral("TH-0003"));
    EXPECT_EQ(TreeModule::MakeNodeKey(10, 25000), QStringLiteral("TU-25000"));
    EXPECT_EQ(TreeModule::MakeNodeKeyOfId(7, QStringLiteral("NONSHOW")), QStringLiteral("TN-NONSHOW"));

    // The number is read from the leading digits, so "2002/04/30" gives 2002 and "NONREGIST" gives
    // 0, and it stops at 32767, as 99999 shows. The id keeps the text after the dash unchanged,
    // with the leading zeros of "0012".
    struct NumberCase {
        const char* key;
        int number;
        const char* id;
    } numbers[] = {{"TR", 0, ""},           {"TN-NONREGIST", 0, "NONREGIST"}, {"MU-0012", 12, "0012"},
                   {"TU-25000", 25000, "25000"}, {"TH-1003", 1003, "1003"},      {"TA-2002/04/30", 2002, "2002/04/30"},
                   {"TH-99999", 32767, "99999"}, {"TH-", 0, ""}};
    for (const NumberCase& c : numbers) {
        EXPECT_EQ(TreeModule::NodeKeyNumber(QString::fromLatin1(c.key)), c.number) << c.key;
        EXPECT_EQ(TreeModule::NodeKeyId(QString::fromLatin1(c.key)), QString::fromLatin1(c.id)) << c.key;
    }
    EXPECT_EQ(TreeModule::OutMailerTypeOfKey(QStringLiteral("TP-1")), 1);
    EXPECT_EQ(TreeModule::OutMailerTypeOfKey(QStringLiteral("TM-1")), 0);
    // A key of another kind gives -1, because 0 is already the answer for TM.
    EXPECT_EQ(TreeModule::OutMailerTypeOfKey(QStringLiteral("TH-1")), -1);
}

// The fixed tree with user folders: TH-1000 > TH-1001 under 受信済, TU-25000
// under ユーザー設定, TD-1000 under 保存ホルダー, a node under 未登録, MU-0001
// under ユーザー別.
struct FixedFolderTree {
    FolderTree t;
    // Indexes into t, handed out as the nodes are added. byUser comes last, so it equals
    // t.count(), which the search test relies on.
    int folder, subFolder, userFolder, saveFolder, unregisteredChild, byUser;
    FixedFolderTree() {
        // The fixed nodes have to come first: the nodes below are hung under their positions.
        TreeModule::FixedTreeMake(t, QStringLiteral("Kivo Mail[Ver1.0.0]"), QStringLiteral("[05/14～05/20]"));
        // The shown text carries the count in brackets, the tag is the bare name. The count tests
        // start from the 2 here and the 1 of the child.
        folder = t.addNode(FixedNodes::kReceived, QStringLiteral("TH-1000"), QStringLiteral("家族[2]"), QStringLiteral("家族"));
        subFolder = t.addNode(folder, QStringLiteral("TH-1001"), QStringLiteral("太郎[1]"), QStringLiteral("太郎"));
        userFolder = t.addNode(FixedNodes::kUserSettings, QStringLiteral("TU-25000"), QStringLiteral("友人"), QStringLiteral("友人"));
        saveFolder = t.addNode(FixedNodes::kSaveHolder, QStringLiteral("TD-1000"), QStringLiteral("旅行"), QStringLiteral("旅行"));
        unregisteredChild = t.addNode(FixedNodes::kAddressUnregistered, QStringLiteral("TB-9"), QStringLiteral("x"), QStringLiteral("x"));
        byUser = t.addNode(FixedNodes::kByUser, QStringLiteral("MU-0001"), QStringLiteral("父"), QStringLiteral("父"));
    }
};

TEST(FolderTreeModel, FixedNodesTheirKeysAndAncestors) {
    FixedFolderTree f;
    // The number in a key is not the position: position 5 has TW-0007 and position 6 has TH-0005.
    struct Case {
        int position;
        const char* key;
    } keys[] = {{1, "TR-0001"},  {2, "TR-0002"},  {3, "TH-0003"},  {4, "TH-0004"},  {5, "TW-0007"},
                {6, "TH-0005"},  {7, "TH-0006"},  {8, "TH-0008"},  {9, "TH-0009"},  {10, "TN-0010"},
                {11, "TA-0011"}, {14, "TD-0014"}, {19, "TT-0019"}, {23, "TB-0023"}, {27, "TE-0027"}};
    for (const Case& c : keys) {
        EXPECT_EQ(f.t.key(c.position), QString::fromLatin1(c.key)) << c.position;
        EXPECT_EQ(f.t.fixedIndex(c.position), c.position);
    }
    EXPECT_EQ(f.t.text(1), QStringLiteral("Kivo Mail[Ver1.0.0]"));
    EXPECT_EQ(f.t.tag(1), QStringLiteral("Kivo Mail"));
    EXPECT_EQ(f.t.parent(FixedNodes::kReceivedRange), FixedNodes::kReceived);
    EXPECT_EQ(f.t.parent(FixedNodes::kOutMail), FixedNodes::kOther);
    EXPECT_EQ(f.t.image(FixedNodes::kMemo), QStringLiteral("CLOSEHOLDER"));
    EXPECT_EQ(f.t.expandedImage(FixedNodes::kMemo), QStringLiteral("OPENHOLDER"));

    // For the areas and the box, -1 stands for none; for userMade it means yes. area and
    // areaWithUsers come from the same call with 0 and with -1 as last argument, and only the node
    // under ユーザー別 differs: -1 against 2. A user's own folder has no box, even below 受信済, whose box
    // is 1.
    struct AncestorCase {
        int node;
        const char* fixedKey;
        int area, areaWithUsers, userMade, box;
    } nodes[] = {
        {FixedNodes::kReceivedRange, "TH-0008", -1, -1, 0, 1},
        {f.subFolder, "TH-0005", 0, 0, -1, -1},
        {FixedNodes::kReceived, "TH-0005", 0, 0, 0, 1},
        {f.userFolder, "TU-0025", 1, 1, -1, -1},
        {f.saveFolder, "TD-0014", -1, -1, -1, -1},
        {f.unregisteredChild, "TB-0022", -1, -1, 0, -1},
        {f.byUser, "TH-0017", -1, 2, 0, -1},
        {FixedNodes::kOther, "TR-0002", -1, -1, 0, -1},
        {FixedNodes::kMemo, "TO-0013", -1, -1, 0, 6},
        {FixedNodes::kSend, "TH-0004", -1, -1, 0, 2},
    };
    for (const AncestorCase& c : nodes) {
        const QString key = f.t.key(c.node);
        EXPECT_EQ(TreeModule::FixedAncestorKey(f.t, c.node, QString()), QString::fromLatin1(c.fixedKey)) << key.toStdString();
        // With index 0 the node is looked up by its key, and both ways must lead to the same
        // ancestor.
        EXPECT_EQ(TreeModule::FixedAncestorKey(f.t, 0, key), QString::fromLatin1(c.fixedKey)) << key.toStdString();
        EXPECT_EQ(TreeModule::FolderAreaOfNode(f.t, key, 0), c.area) << key.toStdString();
        EXPECT_EQ(TreeModule::FolderAreaOfNode(f.t, key, -1), c.areaWithUsers) << key.toStdString();
        EXPECT_EQ(TreeModule::IsUserMadeNode(f.t, c.node), c.userMade) << key.toStdString();
        EXPECT_EQ(TreeModule::MailTableOfNode(f.t, c.node), c.box) << key.toStdString();
    }
    EXPECT_EQ(TreeModule::FixedAncestorKey(f.t, 99, QString()), QString());
    EXPECT_EQ(TreeModule::FixedAncestorIndex(f.t, f.subFolder), FixedNodes::kReceived);
    // An empty key, and index 0 further down, stand for the selected node, so the selection has to
    // be set first.
    f.t.select(f.userFolder);
    EXPECT_EQ(TreeModule::FolderAreaOfNode(f.t, QString(), 0), 1) << "the selected node";
    EXPECT_EQ(TreeModule::IsUserMadeNode(f.t, 0), -1);
}

TEST(FolderTreeModel, KeysInsideAndOutside) {
    kivotest::LoadedTreeWindow window;
    FixedFolderTree f;
    // The two answers are not opposites. An unknown key such as TH-9999 is neither inside nor
    // outside, and neither is a folder measured against the root, while TH-1001 against itself is
    // both.
    struct Case {
        const char* ancestor;
        const char* key;
        int inside, outside;
    } cases[] = {
        {"TR-0001", "TH-1001", 0, 0},  {"TR-0001", "TR-0001", 0, -1}, {"TH-0005", "TH-1001", -1, 0},
        {"TH-1001", "TH-1001", -1, -1}, {"TH-0003", "TH-1001", 0, -1}, {"TH-0005", "TH-9999", 0, 0},
    };
    for (const Case& c : cases) {
        const QString a = QString::fromLatin1(c.ancestor), k = QString::fromLatin1(c.key);
        EXPECT_EQ(TreeModule::IsKeyInside(f.t, a, k), c.inside) << c.ancestor << " " << c.key;
        EXPECT_EQ(TreeModule::IsKeyOutside(f.t, a, k), c.outside) << c.ancestor << " " << c.key;
    }
    const QString none = QStringLiteral("----");
    // In speed mode only the node itself counts: TH-1001 is not found in TH-0005, its ancestor.
    // With the mode off, the same question gives -1.
    TreeModule::TreeSpeedMode = true;
    EXPECT_EQ(TreeModule::IsKeyInNode(f.t, QStringLiteral("TH-0005"), QStringLiteral("TH-1001"), none, {}), 0);
    EXPECT_EQ(TreeModule::IsKeyInNode(f.t, QStringLiteral("TH-1001"), QStringLiteral("TH-1001"), none, {}), -1);
    TreeModule::TreeSpeedMode = false;
    EXPECT_EQ(TreeModule::IsKeyInNode(f.t, QStringLiteral("TH-0005"), QStringLiteral("TH-1001"), none, {}), -1);
}

TEST(FolderTreeModel, CountsOnTheFixedTree) {
    kivotest::LoadedTreeWindow window;
    FixedFolderTree f;
    // Shows 3; taking 5 away below would give -2, and the text must stop at 0.
    TreeModule::NodeCountShow(f.t, FixedNodes::kReceived, 3, 0);
    TreeModule::NodeCountShow(f.t, FixedNodes::kMail, 5, 0);
    TreeModule::AddNodeCount(f.t, FixedNodes::kReceived, -5, 0, 0);
    EXPECT_EQ(f.t.text(FixedNodes::kReceived), QStringLiteral("受信済[0]"));
    EXPECT_EQ(f.t.text(FixedNodes::kMail), QStringLiteral("メール")) << "メール shows no count";

    TreeModule::NodeCountShow(f.t, FixedNodes::kReceived, 3, 0);
    // The last argument, -1, passes the change up to the ancestors: 太郎 goes from 1 to 3, 家族 from 2
    // to 4 and 受信済 from 3 to 5.
    TreeModule::AddNodeCount(f.t, f.subFolder, 2, 0, -1);
    EXPECT_EQ(f.t.text(f.subFolder), QStringLiteral("太郎[3]"));
    EXPECT_EQ(f.t.text(f.folder), QStringLiteral("家族[4]"));
    EXPECT_EQ(f.t.text(FixedNodes::kReceived), QStringLiteral("受信済[5]"));

    TreeModule::TreeSpeedMode = true;
    TreeModule::AddNodeCount(f.t, f.subFolder, 1, 0, -1);
    TreeModule::TreeSpeedMode = false;
    EXPECT_EQ(f.t.text(f.subFolder), QStringLiteral("太郎[4]"));
    EXPECT_EQ(f.t.text(f.folder), QStringLiteral("家族[4]")) << "speed mode passes nothing up";

    // The -1 asks for the caption too. It lists the tags from the root down, and その他, which shows
    // no count, gets none in the caption either.
    TreeModule::NodeCountShow(f.t, FixedNodes::kOther, 7, -1);
    EXPECT_EQ(f.t.text(FixedNodes::kOther), QStringLiteral("その他"));
    EXPECT_EQ(window.calls.last(), QStringLiteral("caption 詳細表示［Kivo Mail\\メール\\その他\\］"));
    // A count of zero is still written out, in the node's text as well as in the caption.
    TreeModule::NodeCountShow(f.t, FixedNodes::kReceive, 0, -1);
    EXPECT_EQ(f.t.text(FixedNodes::kReceive), QStringLiteral("受信[0]"));
    EXPECT_EQ(window.calls.last(), QStringLiteral("caption 詳細表示［Kivo Mail\\メール\\受信\\ ： 0］"));
}

// A family's box holds far more than 32,767 mails: counts are shown whole
// and a count lowered from a large one stays right.
TEST(FolderTreeModel, CountsPastSixteenBits) {
    kivotest::LoadedTreeWindow window;
    FixedFolderTree f;
    struct Case {
        int shown;
        int delta;
        const char* text;
    };
    // The sums are held between 0 and the largest int: 2147483000 + 1000 would pass it and stays
    // at 2147483647, while 5 - 9 ends at 0. 32767 + 1 steps over the 16-bit limit.
    const Case cases[] = {{98000, 0, "受信[98000]"}, {98000, -1000, "受信[97000]"}, {32767, 1, "受信[32768]"},
                          {2147483000, 1000, "受信[2147483647]"}, {5, -9, "受信[0]"}};
    for (const Case& c : cases) {
        TreeModule::NodeCountShow(f.t, FixedNodes::kReceive, c.shown, -1);
        TreeModule::AddNodeCount(f.t, FixedNodes::kReceive, c.delta, -1, 0);
        EXPECT_EQ(f.t.text(FixedNodes::kReceive), QString::fromUtf8(c.text)) << c.shown << " " << c.delta;
        // mid(3) drops "受信[" and chopped(1) the closing bracket, so "受信[97000]" leaves 97000. The
        // caption must end in that same number, which shows that it follows the added count and
        // not just the first one.
        EXPECT_TRUE(window.calls.last().endsWith(f.t.text(FixedNodes::kReceive).mid(3).chopped(1) + u'］'))
            << window.calls.last().toStdString();
    }
}

TEST(FolderTreeModel, FindNodeByTagWalksCreationOrderAndWraps) {
    FixedFolderTree f;
    const int last = f.t.count();  // 父
    // The search starts beside the given node, not on it: from 3, which is 受信 itself, it finds 6.
    // A hit moves the position to the found node; a miss returns 0 and leaves the position where
    // it was.
    struct Case {
        const char* pattern;
        int from;
        bool backwards;
        int found;
        int positionAfter;
    } cases[] = {
        {"父", last - 1, false, last, last},  // the last node is tried before wrapping
        {"Kivo*", last - 1, false, 1, 1},
        {"父", 1, true, last, last},          // backwards from node 1: the last node next
        {"受信", 3, false, 6, 6},             // substring: 受信済 follows 受信 in creation order
        {"無い", 5, false, 0, 5},
    };
    for (const Case& c : cases) {
        // A copy, because the call writes the new position back into its argument.
        int position = c.from;
        EXPECT_EQ(TreeModule::FindNodeByTag(f.t, QString::fromUtf8(c.pattern), position, c.backwards), c.found)
            << c.pattern << " from " << c.from;
        EXPECT_EQ(position, c.positionAfter) << c.pattern;
    }
    EXPECT_EQ(TreeModule::ChildNodeOfTag(f.t, FixedNodes::kMail, QStringLiteral("メモ帳")), FixedNodes::kMemo);
    // Only direct children are searched; 家族 lies one level deeper, under 受信済.
    EXPECT_EQ(TreeModule::ChildNodeOfTag(f.t, FixedNodes::kMail, QStringLiteral("家族")), 0);
    // Opens the nodes above the target, so that the selected folder can be seen.
    TreeModule::ExpandSelectNode(f.t, f.subFolder);
    EXPECT_TRUE(f.t.isExpanded(FixedNodes::kRoot));
    EXPECT_TRUE(f.t.isExpanded(f.folder));
    EXPECT_EQ(f.t.selected(), f.subFolder);
}

TEST(FolderTreeModel, CopyForTheFolderChooserLeavesOutTheListsThatHoldNoFolders) {
    FixedFolderTree f;
    FolderTree copy;
    TreeModule::CopySubtree(copy, f.t, 1, FixedNodes::kMail, 0);
    QStringList tags;
    // The copy is numbered in tree order: 家族 follows its parent 受信済, though it was created after
    // all fixed nodes in the source. Indexes from the source do not fit the copy, so nodes are
    // looked up there by key.
    for (int n = 1; n <= copy.count(); ++n) tags << copy.tag(n);
    EXPECT_EQ(tags.join(u' '), QStringLiteral("メール 受信 送信 受信済 家族 太郎 送信済 圧縮保存 削除予定 メモ帳 保存ホルダー 旅行"));
    EXPECT_EQ(copy.text(copy.indexOfKey(QStringLiteral("TH-1000"))), QStringLiteral("家族")) << "no count on copies";
    FolderTree all;
    // With 5 in place of 1 the lists left out above are copied as well.
    TreeModule::CopySubtree(all, f.t, 5, FixedNodes::kMail, 0);
    EXPECT_NE(all.indexOfKey(QStringLiteral("TN-0010")), 0);
    EXPECT_NE(all.indexOfKey(QStringLiteral("TH-0008")), 0);
}

TEST(FolderTreeModel, TreeFilesGiveTheNextFolderNumbers) {
    // The next number is one above the highest in the file, but never below 1000 for mail folders
    // or 25000 for user folders: 1004 gives 1005, while 900 still gives 1000.
    struct Case {
        QByteArray mailFile, userFile;
        int nextMail, nextUser;
    } cases[] = {
        {{}, {}, 1000, 25000},
        {kivotest::TreeFileBytes({{"a", "TH-1000", "TH-0005"}, {"b", "TH-1004", "TH-0006"}}), {}, 1005, 25000},
        {{}, kivotest::TreeFileBytes({{"u", "TU-25001", "TU-0025"}}), 1000, 25002},
        {kivotest::TreeFileBytes({{"low", "TH-0900", "TH-0005"}}), {}, 1000, 25000},
    };
    for (const Case& c : cases) {
        kivotest::TempProgramFolder folder;
        // An empty entry writes no file, so those cases load a missing one. The files must be in
        // place before LoadTreeLists reads them.
        if (!c.mailFile.isEmpty()) folder.put(QStringLiteral("TreeMailINF.inf"), c.mailFile);
        if (!c.userFile.isEmpty()) folder.put(QStringLiteral("TreeUserINF.inf"), c.userFile);
        TreeModule::LoadTreeLists();
        EXPECT_EQ(TreeModule::NextFolderNumber[0], c.nextMail);
        EXPECT_EQ(TreeModule::NextFolderNumber[1], c.nextUser);
    }
}

TEST(FolderTreeModel, DroppedRowsLeaveTheFileRestByteForByte) {
    kivotest::TempProgramFolder folder;
    folder.put(QStringLiteral("TreeMailINF.inf"),
               kivotest::TreeFileBytes({{"新規ホルダー", "TH-1000", "TH-0005"}, {"孤児", "TH-1002", "TH-1001"}, {"子", "TH-1003", "TH-1000"}}));
    TreeModule::LoadTreeLists();
    ASSERT_EQ(TreeModule::MailTreeRows().rowCount(), 3);
    // One flag for each row in file order, true to keep it. The middle row goes: its parent
    // TH-1001 is not among the rows.
    TreeModule::DropUnattachedTreeRows(0, {true, false, true});
    EXPECT_EQ(folder.get(QStringLiteral("TreeMailINF.inf")),
              kivotest::TreeFileBytes({{"新規ホルダー", "TH-1000", "TH-0005"}, {"子", "TH-1003", "TH-1000"}}));
    // The call has already written the file, so the list must not be left marked as changed.
    EXPECT_EQ(TreeModule::TreeListChanged[0], 0);
}

}  // namespace
