// The folder tree the mailbox window builds: fixed nodes, range captions,
// month nodes, entity nodes and the user folders of the tree files.
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/ui/node_tree_model.h"
#include "mailbox/tree/mailbox_folder_tree.h"
#include "maillib/companions/main_options.h"
#include "platform/cp932.h"
#include "store/tree/tree_lists.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/tree_file_bytes.h"

#include <gtest/gtest.h>

namespace {

// Builds the folder tree for one fixed day and compares the nodes, captions and files that result
// with written-out values. A test first fills the tables or puts tree files in the program folder,
// then calls build, and only then looks nodes up by key, since build is what turns that data into
// nodes. The tables reach the tree through the global table registry, not through an argument, so
// the fixture has to register them first and take them out again. Later steps change a table row,
// a caption or the day and check that the finished tree follows without a rebuild. Every expected
// date counts from this day, so the results do not depend on the clock.
const QDate kTreeBuildDay(2002, 5, 20);

// A program folder of its own with the account, user and mail-client tables registered.
class MailboxTreeFixture : public ::testing::Test {
protected:
    // Each table gets its columns before it is registered, so a table found through the registry
    // already has its cells laid out.
    MailboxTreeFixture() {
        AllDEF::SetTableColumns(TableKinds::kAcount, accounts);
        AllDEF::SetTableColumns(TableKinds::kUser, users);
        AllDEF::SetTableColumns(TableKinds::kMailer, mailers);
        RegisterTable(MailBoxes::kAcounts, &accounts);
        RegisterTable(MailBoxes::kUsers, &users);
        RegisterTable(MailBoxes::kMailers, &mailers);
    }
    // The registry holds plain pointers to members of this fixture. They are cleared here, while
    // the tables still exist, because the next test would otherwise find pointers to destroyed
    // tables.
    ~MailboxTreeFixture() override {
        RegisterTable(MailBoxes::kAcounts, nullptr);
        RegisterTable(MailBoxes::kUsers, nullptr);
        RegisterTable(MailBoxes::kMailers, nullptr);
    }
    // Walks the sibling chain until index 0, which stands for no node. The tags come in the order
    // of the chain, which can differ from the order on screen: the months of TA-0011 run newest
    // first here and oldest first through NodeTreeModel.
    QStringList childTags(int node) const {
        QStringList tags;
        for (int n = m.tree().child(node); n; n = m.tree().next(n)) tags << m.tree().tag(n);
        return tags;
    }
    QStringList childTags(const char* key) const { return childTags(m.tree().indexOfKey(QString::fromLatin1(key))); }

    // Declared first, so the folder exists before the tables and the tree object and is removed
    // after them.
    kivotest::TempProgramFolder folder;
    Table accounts, users, mailers;
    MailboxFolderTree m;
};

TEST_F(MailboxTreeFixture, EmptyTablesGiveTheSkeletonWithMonthNodes) {
    m.build(kTreeBuildDay);
    // 41 nodes in all: 27 nodes, the two children of TN-0010 and twelve months. TN-NONSHOW at
    // index 28 below is therefore the first node after the 27.
    EXPECT_EQ(m.tree().count(), 27 + 2 + 12);
    EXPECT_TRUE(m.tree().text(1).startsWith(QStringLiteral("Kivo Mail[Ver")));
    EXPECT_EQ(childTags("TR-0001"), (QStringList{QStringLiteral("メール"), QStringLiteral("設定")}));
    EXPECT_EQ(childTags("TN-0010"), (QStringList{QStringLiteral("未開封"), QStringLiteral("未登録")}));
    EXPECT_EQ(m.tree().indexOfKey(QStringLiteral("TN-NONSHOW")), 28);
    for (const char* empty : {"TH-0016", "TH-0017", "TH-0018", "TT-0019", "TD-0014"})
        EXPECT_TRUE(childTags(empty).isEmpty()) << empty;
    // One fixed node is the exception: the save holder still reports its children as not loaded
    // after a build, while every other fixed position reports them as loaded.
    for (int p = 1; p <= FixedNodes::kCount; ++p) EXPECT_EQ(m.childrenLoaded(p), p != FixedNodes::kSaveHolder) << p;
}

// Opened, the top of the tree keeps the fixed order (a sort in Japanese order
// would put 設定 before メール and scramble 受信, 送信, 迷惑 ...); the nodes below
// sort their children, the months of 圧縮保存 oldest first.
TEST_F(MailboxTreeFixture, OpenedNodesShowTheFixedOrderOnScreen) {
    m.build(kTreeBuildDay);
    NodeTreeModel model(&m.tree());
    // Expanding comes before any row is read, because the order under test is the one of opened
    // nodes.
    for (int p = 1; p <= FixedNodes::kCount; ++p) m.tree().setExpanded(m.tree().fixedIndex(p), true);
    // Reads the rows through the model, so it returns what the view would show, unlike childTags,
    // which follows the tree's own chain.
    const auto shownTags = [&](int position) {
        QStringList tags;
        const QModelIndex parent = model.indexOfNode(m.tree().fixedIndex(position));
        for (int r = 0; r < model.rowCount(parent); ++r) tags << m.tree().tag(model.nodeOf(model.index(r, 0, parent)));
        return tags;
    };
    // Derives the expected order from the fixed node table itself, by collecting the captions
    // whose parent is the given position. The search starts at 2 because position 1 is the top
    // node and is nobody's child.
    const auto fixedChildren = [](int position) {
        QStringList tags;
        for (int p = 2; p <= FixedNodes::kCount; ++p)
            if (FixedNodes::At(p).parent == position) tags << QString::fromUtf16(FixedNodes::At(p).caption);
        return tags;
    };
    for (int position : {FixedNodes::kRoot, FixedNodes::kMail, FixedNodes::kOther, FixedNodes::kSettings}) {
        EXPECT_EQ(shownTags(position), fixedChildren(position)) << position;
        EXPECT_FALSE(m.tree().isSorted(m.tree().fixedIndex(position))) << position;
    }
    // The loop above compares the screen with the table, so a reordered table would still pass it.
    // The first five captions are written out here to pin the order itself.
    EXPECT_EQ(shownTags(FixedNodes::kMail).mid(0, 5),
              (QStringList{QStringLiteral("受信"), QStringLiteral("送信"), QStringLiteral("迷惑"),
                           QStringLiteral("受信済"), QStringLiteral("送信済")}));
    // From the end of May 2001 to the end of April 2002 makes twelve month ends. Year, month and
    // day have fixed widths, so ordering the captions as text also orders them by date.
    const QStringList months = shownTags(FixedNodes::kPacked);
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.first(), QStringLiteral("～2001/05/31"));
    EXPECT_EQ(months.last(), QStringLiteral("～2002/04/30"));
    EXPECT_TRUE(m.tree().isSorted(m.tree().fixedIndex(FixedNodes::kPacked)));
}

// rangeStart counts days back from the build day and rangeLength counts days with both ends
// included. Start 0 with length 7 gives 05/20 back to 05/14, length 31 reaches 04/20, and start 3
// with length 1 gives 05/17 alone. A single day is shown without the wave.
TEST_F(MailboxTreeFixture, RangeCaptionsOnAFixedClock) {
    struct Case {
        int start, length;
        const char* caption;
    } cases[] = {{0, 7, "[05/14～05/20]"}, {0, 1, "[05/20]"}, {3, 1, "[05/17]"}, {0, 31, "[04/20～05/20]"}};
    for (const Case& c : cases) {
        m.rangeStart = c.start;
        m.rangeLength = c.length;
        m.build(kTreeBuildDay);
        // The received and the sent range nodes share one range, so both must carry the same
        // caption, as text and as tag.
        for (const char* key : {"TH-0008", "TH-0009"}) {
            const int node = m.tree().indexOfKey(QString::fromLatin1(key));
            EXPECT_EQ(m.tree().text(node), QString::fromUtf8(c.caption)) << key;
            EXPECT_EQ(m.tree().tag(node), QString::fromUtf8(c.caption)) << key;
        }
    }
    // The wave between the days is the CP932 character 0x8160 in files.
    m.rangeLength = 7;
    // The literal is split after \x60 because a hex escape takes in every hex digit that follows,
    // and the 05 of the date would become part of it. rangeStart is still 0 from the last case, so
    // length 7 gives 05/14 to 05/20.
    EXPECT_EQ(Cp932::encode(m.rangeCaption(kTreeBuildDay)), QByteArray("[05/14\x81\x60" "05/20]"));
}

TEST_F(MailboxTreeFixture, MidnightMovesTheCaptionsAndRefillsAnOpenRangeNode) {
    m.build(kTreeBuildDay);
    // A mail count is added to the text only and the tag keeps the bare caption. This gives the
    // day change a count to drop.
    m.tree().setText(8, QStringLiteral("[05/14～05/20][3]"));
    struct Case {
        const char* openKey;
        int refillSide;
    } cases[] = {{"TH-0008", 0}, {"TH-0009", 2}, {"TH-0003", -1}, {"", -1}};
    // The first call already moves the captions to 05/21. The later calls pass the same day and
    // still answer by the open key, so the result tells which list needs refilling (0 for TH-0008,
    // 2 for TH-0009, -1 for neither), not whether a caption changed.
    for (const Case& c : cases)
        EXPECT_EQ(m.treeRangeChange(kTreeBuildDay.addDays(1), QString::fromLatin1(c.openKey)), c.refillSide) << c.openKey;
    EXPECT_EQ(m.tree().text(8), QStringLiteral("[05/15～05/21]")) << "the count is gone until the list is filled";
    EXPECT_EQ(m.tree().tag(9), QStringLiteral("[05/15～05/21]"));
}

// The build day and packingAgeDays decide the newest month, and packedShowMonths how many month
// ends follow backwards. Three months from 2002/03/31 pass the short February and end at 01/31,
// and two months from 2004/01/31 cross into the year before.
TEST_F(MailboxTreeFixture, MonthNodesOfPackedMail) {
    struct Case {
        QDate today;
        const char* packRule;
        int months;
        const char* first;
        const char* last;
    } cases[] = {
        {kTreeBuildDay, "130", 12, "～2002/04/30", "～2001/05/31"},
        {QDate(2002, 3, 31), "10", 3, "～2002/03/31", "～2002/01/31"},
        {QDate(2004, 3, 15), "145", 2, "～2004/01/31", "～2003/12/31"},
    };
    for (const Case& c : cases) {
        m.packingAgeDays = AgeRules::Parse(QString::fromLatin1(c.packRule)).days;
        m.packedShowMonths = c.months;
        // The same object is built again for each case. The exact child count below shows that a
        // build replaces the earlier month nodes instead of adding to them.
        m.build(c.today);
        const QStringList months = childTags("TA-0011");
        ASSERT_EQ(months.size(), c.months) << c.packRule;
        EXPECT_EQ(months.first(), QString::fromUtf8(c.first));
        EXPECT_EQ(months.last(), QString::fromUtf8(c.last));
        // oldestPackedPeriod holds the date of the last month node without the leading wave.
        EXPECT_EQ(u'～' + m.oldestPackedPeriod, QString::fromUtf8(c.last));
    }
    // With no months to show, no node is made and oldestPackedPeriod is not touched, so it still
    // holds the value of the last case above. Reordering the cases would change the date expected
    // here.
    m.packedShowMonths = 0;
    m.build(kTreeBuildDay);
    EXPECT_TRUE(childTags("TA-0011").isEmpty());
    EXPECT_EQ(m.oldestPackedPeriod, QStringLiteral("2003/12/31")) << "kept";
}

// Each row of a tree file gives a caption, its own key and its parent's key. Rows may come in any
// order, but a row is attached only if its chain of parents reaches a node of the tree and its key
// is not taken yet.
TEST_F(MailboxTreeFixture, UserFoldersFromTheTreeFiles) {
    folder.put(QStringLiteral("TreeMailINF.inf"),
               kivotest::TreeFileBytes({{"孫", "TH-1002", "TH-1001"},   // child first: still attached
                                {"子", "TH-1001", "TH-1000"},
                                {"家族", "TH-1000", "TH-0005"},
                                {"仕事", "TH-1003", "TH-0006"},
                                {"迷子", "TH-1004", "TH-1999"},   // parent gone
                                {"二重", "TH-1000", "TH-0006"},   // key already in the tree
                                {"輪1", "TH-1005", "TH-1006"},    // a loop with no way in
                                {"輪2", "TH-1006", "TH-1005"}}));
    folder.put(QStringLiteral("TreeUserINF.inf"), kivotest::TreeFileBytes({{"友人", "TU-25000", "TU-0025"},
                                                                   {"旧", "TU-25001", "TU-0026"},
                                                                   {"下", "TU-25002", "TU-25000"}}));
    // The build reads both files and also writes the mail tree file back, so the files must be in
    // place before it and can be compared only after it.
    m.build(kTreeBuildDay);
    // The user folder comes after the range node that the build puts under the same parent.
    EXPECT_EQ(childTags("TH-0005"), (QStringList{QStringLiteral("[05/14～05/20]"), QStringLiteral("家族")}));
    EXPECT_EQ(childTags("TH-1000"), QStringList{QStringLiteral("子")});
    EXPECT_EQ(childTags("TH-1001"), QStringList{QStringLiteral("孫")});
    EXPECT_EQ(childTags("TH-0006"), (QStringList{QStringLiteral("[05/14～05/20]"), QStringLiteral("仕事")}));
    EXPECT_EQ(childTags("TU-0025"), (QStringList{QStringLiteral("友人"), QStringLiteral("旧")}));
    EXPECT_EQ(childTags("TU-25000"), QStringList{QStringLiteral("下")});
    const int folderNode = m.tree().indexOfKey(QStringLiteral("TH-1001"));
    EXPECT_EQ(m.tree().image(folderNode), QStringLiteral("CLOSEHOLDER"));
    EXPECT_EQ(m.tree().selectedImage(folderNode), QStringLiteral("OPENHOLDER"));

    // The rows that found no place are gone from the file; the rest keep their order and bytes.
    EXPECT_EQ(folder.get(QStringLiteral("TreeMailINF.inf")),
              kivotest::TreeFileBytes({{"孫", "TH-1002", "TH-1001"},
                               {"子", "TH-1001", "TH-1000"},
                               {"家族", "TH-1000", "TH-0005"},
                               {"仕事", "TH-1003", "TH-0006"}}));
    // The highest own key in the file is TH-1006, in a dropped row, so the next number is 1007;
    // counting only the kept rows would give 1004. TH-1999 occurs only as a parent and does not
    // count.
    EXPECT_EQ(TreeModule::NextFolderNumber[0], 1007) << "counted before the drop";
    EXPECT_EQ(TreeModule::NextFolderNumber[1], 25003);
}

// The text passed to addRow is the user part of the address. The row number it returns is needed
// for the other cells.
void MailboxTreeAccount(Table& t, const char* nick, const char* user, const char* domain, const char* id) {
    const int row = t.addRow(QString::fromUtf8(user));
    t.setCell(row, AcountRow::kDomain, QString::fromUtf8(domain));
    t.setCell(row, AcountRow::kAcountId, QString::fromUtf8(id));
    t.setCell(row, AcountRow::kNickName, QString::fromUtf8(nick));
}

// Here the text passed to addRow is the nickname, not the address as in the account helper. An
// empty name makes the row a group.
void MailboxTreeUser(Table& t, const char* nick, const char* name, const char* id) {
    const int row = t.addRow(QString::fromUtf8(nick));
    t.setCell(row, UserRow::kUserName, QString::fromUtf8(name));
    t.setCell(row, UserRow::kUserId, QString::fromUtf8(id));
}

// A title is the nickname followed by the address in brackets. Without a domain only the user part
// stands in the brackets, and an account without a nickname shows the bare address. A group keeps
// its empty brackets. Of two rows with the same id, the first gives the node its title.
TEST_F(MailboxTreeFixture, EntityNodesAndTheirTitles) {
    MailboxTreeAccount(accounts, "父", "taro", "example.jp", "0001");
    MailboxTreeAccount(accounts, "母", "hanako", "", "0002");
    MailboxTreeAccount(accounts, "", "jiro", "example.jp", "0003");
    MailboxTreeUser(users, "友", "tomo@example.jp", "0001");
    MailboxTreeUser(users, "友2", "tomo2@example.jp", "0001");  // same id: one node
    MailboxTreeUser(users, "家族", "", "0002");                  // a group
    MailboxTreeUser(users, "空", "x@example.jp", "");            // no id: left out
    const int mailer = mailers.addRow(QStringLiteral("KivoMail"));
    mailers.setCell(mailer, MailerRow::kMailerId, QStringLiteral("1"));
    m.build(kTreeBuildDay);
    EXPECT_EQ(childTags("TH-0016"), (QStringList{QStringLiteral("父 [taro@example.jp]"), QStringLiteral("母 [hanako]"),
                                                 QStringLiteral("jiro@example.jp")}));
    EXPECT_EQ(childTags("TH-0017"), (QStringList{QStringLiteral("友 [tomo@example.jp]"), QStringLiteral("家族 []")}));
    EXPECT_EQ(childTags("TH-0018"), QStringList{QStringLiteral("KivoMail")});
    // The node keys join a prefix and the id cell, MA- for accounts and MM- for mail clients, so a
    // lookup needs the id exactly as it is stored.
    EXPECT_NE(m.tree().indexOfKey(QStringLiteral("MA-0002")), 0);
    EXPECT_NE(m.tree().indexOfKey(QStringLiteral("MM-1")), 0);
}

// The second argument of entityNodeSet picks the action: 1 adds the node of a table row, 0 renames
// it, and 2 removes the node of the id given last. Rows count from 1.
TEST_F(MailboxTreeFixture, EntityNodeSetKeepsTheNodesInStep) {
    MailboxTreeAccount(accounts, "父", "taro", "example.jp", "0001");
    m.build(kTreeBuildDay);
    int accountSyncs = 0;
    m.accountSettingsNodesSet = [&] { ++accountSyncs; };
    const int byAccount = m.tree().fixedIndex(FixedNodes::kByAccount);
    const int byUser = m.tree().fixedIndex(FixedNodes::kByUser);

    MailboxTreeAccount(accounts, "母", "hanako", "example.jp", "0002");
    m.entityNodeSet(byAccount, 1, 2, {});
    m.entityNodeSet(byAccount, 1, 2, {});  // twice: still one node
    EXPECT_EQ(childTags(byAccount).size(), 2);

    const int node = m.tree().indexOfKey(QStringLiteral("MA-0002"));
    // The count is put on the text by hand, as the tag holds only the title. The rename must
    // replace the title and carry [4] over.
    m.tree().setText(node, m.tree().tag(node) + QStringLiteral("[4]"));
    accounts.setCell(2, AcountRow::kNickName, QStringLiteral("お母さん"));
    m.entityNodeSet(byAccount, 0, 2, {});
    EXPECT_EQ(m.tree().text(node), QStringLiteral("お母さん [hanako@example.jp][4]"));
    accounts.setCell(1, AcountRow::kNickName, QStringLiteral("お父さん"));
    m.entityNodeSet(byAccount, 0, 1, {});
    EXPECT_EQ(m.tree().text(m.tree().indexOfKey(QStringLiteral("MA-0001"))), QStringLiteral("お父さん [taro@example.jp]"))
        << "a node without a count shows the bare title";

    // The row is gone before its node is, so the id can no longer be read from the table. That is
    // why the removal passes row 0 and the id itself.
    accounts.removeRow(2);
    m.entityNodeSet(byAccount, 2, 0, QStringLiteral("0002"));
    EXPECT_EQ(m.tree().indexOfKey(QStringLiteral("MA-0002")), 0);
    m.entityNodeSet(byAccount, 2, 0, QStringLiteral("0009"));  // no such node: nothing
    // Two adds, two renames and two removals under the account node make six. The hook runs for
    // the repeated add and for the unknown id too, although neither changes the tree.
    EXPECT_EQ(accountSyncs, 6);

    MailboxTreeUser(users, "友", "tomo@example.jp", "0007");
    m.entityNodeSet(999, 1, 1, {});  // any other index stands for ユーザー別
    EXPECT_EQ(childTags(byUser), QStringList{QStringLiteral("友 [tomo@example.jp]")});
    EXPECT_EQ(accountSyncs, 6);
}

// The open node's key decides, not only its fixed parent: both TA- cases pass kPacked, but only
// the month node has a range to offer. Its key holds the month's last day, and the caption adds
// the first, so 2002/04/30 gives 2002/04/01 to 04/30. Without a range the caption is the bare
// entry text.
TEST_F(MailboxTreeFixture, ChartRangeEntryFollowsTheOpenNode) {
    m.build(kTreeBuildDay);
    struct Case {
        int openFixed;
        const char* openKey;
        bool fixedShown, othersShown;
        const char* caption;
    } cases[] = {
        {FixedNodes::kReceivedRange, "TH-0008", true, false, "[05/14～05/20]固定範囲"},
        {FixedNodes::kPacked, "TA-2002/04/30", true, true, "[2002/04/01～04/30]固定範囲"},
        {FixedNodes::kPacked, "TA-0011", false, true, "固定範囲"},
        {FixedNodes::kReceive, "TH-0003", false, true, "固定範囲"},
    };
    for (const Case& c : cases) {
        const ChartRangeEntry e = m.chartRangeEntry(c.openFixed, QString::fromLatin1(c.openKey));
        EXPECT_EQ(e.fixedShown, c.fixedShown) << c.openKey;
        EXPECT_EQ(e.othersShown, c.othersShown) << c.openKey;
        EXPECT_EQ(e.caption, QString::fromUtf8(c.caption)) << c.openKey;
    }
}

}  // namespace
