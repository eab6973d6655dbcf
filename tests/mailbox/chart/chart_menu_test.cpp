// The chart menu: its captions, and the statistics chart's request for the
// node whose list is shown.
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "mailbox/chart/chart_menu.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/tree_lists.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(ChartMenuCaptions, FollowTheCountsOfDaysWeeksAndMonths) {
    // The three counts are days, weeks and months in that order, each set into its own caption.
    EXPECT_EQ(ChartMenu::MakeChartMenu({30, 15, 12}), QStringList({"日単位[30日間]", "週単位[15週間]", "月単位[12ヶ月]"}));
    EXPECT_EQ(ChartMenu::MakeChartMenu({30, 8, 12})[1], QStringLiteral("週単位[8週間]"));
}

// Gives each test a fresh tree, one registered account (kuma at example.jp, id 0007) and an empty
// list with user columns.
class ChartRequests : public ::testing::Test {
protected:
    void SetUp() override {
        AllDEF::SetTableColumns(TableKinds::kAcount, accounts);
        RegisterTable(MailBoxes::kAcounts, &accounts);
        const int a = accounts.addRow(QStringLiteral("kuma"));
        accounts.setCell(a, AcountRow::kDomain, QStringLiteral("example.jp"));
        accounts.setCell(a, AcountRow::kAcountId, QStringLiteral("0007"));
        TreeModule::LoadTreeLists();
        TreeModule::FixedTreeMake(tree, QStringLiteral("Kivo Mail"), QStringLiteral("[範囲]"));
        AllDEF::SetTableColumns(TableKinds::kUser, list);
    }
    // The registry was handed the address of a fixture member, so the entry is cleared before that
    // table is destroyed.
    void TearDown() override { RegisterTable(MailBoxes::kAcounts, nullptr); }

    // Builds the request as if the fixed node at this position were shown with the fixture's list.
    // The range dates are the same for every node, so differences between results come from the
    // node, the unit and the list's selection.
    std::optional<ChartModule::ChartRequest> requestOn(int position, int unit) {
        ChartMenu::ChartSource source;
        source.tree = &tree;
        source.shownNode = tree.fixedIndex(position);
        source.shownList = &list;
        source.rangeOldest = QDate(2026, 12, 9);
        source.rangeNewest = QDate(2026, 12, 15);
        return ChartMenu::ChartRequestFor(source, unit);
    }
    QString keyOf(int position) const { return tree.key(tree.fixedIndex(position)); }

    // Declared first, so the folder exists before the tables and the tree and is removed after
    // them.
    kivotest::TempProgramFolder folder;
    Table accounts;
    Table list;
    FolderTree tree;
};

TEST_F(ChartRequests, EachFixedAncestorGivesItsModeKindAndSubKey) {
    struct Case {
        int position;
        int mode, kind;
        bool subKeyIsNode;  // the sub key is the node's own key, else empty
    };
    // Kind is 0 for the receiving nodes, 1 for the sending ones and 2 for the rest. The sub key
    // stays empty for kReceive, kSend and the four settings nodes, while the date range nodes
    // share mode 5 and differ only in kind.
    const Case cases[] = {
        {FixedNodes::kRoot, 0, 2, true},          {FixedNodes::kMail, 0, 2, true},
        {FixedNodes::kReceive, 0, 0, false},      {FixedNodes::kReceived, 0, 0, true},
        {FixedNodes::kSend, 0, 1, false},         {FixedNodes::kSent, 0, 1, true},
        {FixedNodes::kReceivedRange, 5, 0, true}, {FixedNodes::kSentRange, 5, 1, true},
        {FixedNodes::kByAccount, 4, 2, true},     {FixedNodes::kByUser, 1, 2, true},
        {FixedNodes::kByMailer, 6, 2, true},      {FixedNodes::kDeleted, 2, 2, true},
        {FixedNodes::kPacked, 3, 2, true},        {FixedNodes::kAccountSettings, 11, 2, false},
        {FixedNodes::kUserSettings, 12, 2, false}, {FixedNodes::kMailerSettings, 13, 2, false},
        {FixedNodes::kAddressSettings, 14, 2, false},
    };
    for (const Case& c : cases) {
        const auto r = requestOn(c.position, 1);
        ASSERT_TRUE(r.has_value()) << c.position;
        EXPECT_EQ(r->mode, c.mode) << c.position;
        EXPECT_EQ(r->kind, c.kind) << c.position;
        // The unit passed in comes back unchanged as the request's range.
        EXPECT_EQ(r->range, 1) << c.position;
        EXPECT_EQ(r->treeKey, keyOf(c.position)) << c.position;
        EXPECT_EQ(r->subTreeKey, c.subKeyIsNode ? keyOf(c.position) : QString()) << c.position;
        EXPECT_EQ(r->title, tree.tag(tree.fixedIndex(c.position))) << c.position;
        // The list has no rows here, so there is no selected entity to take an id from.
        EXPECT_EQ(r->id, QString()) << c.position;
    }
}

// A parent can refuse where its children don't: kSettings gives no request, though the account,
// user, mailer and address settings do.
TEST_F(ChartRequests, NodesThatCannotBeChartedGiveNone) {
    for (int position : {FixedNodes::kUntreated, FixedNodes::kOutMail, FixedNodes::kJunk, FixedNodes::kSettings,
                         FixedNodes::kOther, FixedNodes::kMemo, FixedNodes::kSaveHolder, FixedNodes::kGroupSettings})
        EXPECT_FALSE(requestOn(position, 0).has_value()) << position;
}

TEST_F(ChartRequests, RangesOfDateNodesAndPackedMonths) {
    const auto range = requestOn(FixedNodes::kSentRange, 3);
    ASSERT_TRUE(range.has_value());
    // The newest day runs to its last second and the oldest starts at midnight, so both end days
    // count in full: 9 to 15 December is seven days.
    EXPECT_EQ(range->rangeLast, QStringLiteral("2026/12/15 23:59:59"));
    EXPECT_EQ(range->rangeFirst, QStringLiteral("2026/12/09 00:00:00"));

    // A packed month node carries its last day in its key and texts; the period starts on the
    // first of that same month, here 1 to 28 February.
    const int month = tree.addNode(tree.fixedIndex(FixedNodes::kPacked), QStringLiteral("TA-2026/02/28"),
                                   QStringLiteral("～2026/02/28"), QStringLiteral("～2026/02/28"));
    // Both range dates are left null, so the period checked below can only come from the node
    // itself.
    ChartMenu::ChartSource source{&tree, month, &list, {}, {}};
    const auto packed = ChartMenu::ChartRequestFor(source, 2);
    ASSERT_TRUE(packed.has_value());
    // The sub key is that of the fixed ancestor, not the month node's own.
    EXPECT_EQ(packed->subTreeKey, keyOf(FixedNodes::kPacked));
    EXPECT_EQ(packed->rangeLast, QStringLiteral("2026/02/28 23:59:59"));
    EXPECT_EQ(packed->rangeFirst, QStringLiteral("2026/02/01 00:00:00"));
    // 圧縮保存 itself has no period.
    EXPECT_EQ(requestOn(FixedNodes::kPacked, 2)->rangeLast, QString());
}

TEST_F(ChartRequests, ASelectedEntityRowGivesItsIdAndTitle) {
    const int user = list.addRow(QStringLiteral("はなこ"));
    list.setCell(user, UserRow::kUserId, QStringLiteral("0012"));
    list.setSelected(user, true);
    const auto users = requestOn(FixedNodes::kUserSettings, 0);
    EXPECT_EQ(users->id, QStringLiteral("0012"));
    EXPECT_EQ(users->title, QStringLiteral("はなこ"));

    // The same list now has to hold accounts, so the user columns and the selected user row go
    // before the new columns are set.
    list.clearColumns();
    list.clearRows();
    AllDEF::SetTableColumns(TableKinds::kAcount, list);
    const int account = list.addRow(QStringLiteral("kuma"));
    list.setCell(account, AcountRow::kAcountId, QStringLiteral("0007"));
    list.setSelected(account, true);
    const auto accountRequest = requestOn(FixedNodes::kAccountSettings, 0);
    EXPECT_EQ(accountRequest->id, QStringLiteral("0007"));
    // The list row holds only the name and the id; the domain in the title comes from the account
    // registered in SetUp under the same id, 0007.
    EXPECT_EQ(accountRequest->title, QStringLiteral("kuma@example.jp"));

    // Without a selected row: the node's Tag and no id.
    list.setSelected(account, false);
    // The row is still in the list, so it is the selection and not the row's presence that decides
    // the id and title.
    EXPECT_EQ(requestOn(FixedNodes::kAccountSettings, 0)->id, QString());
    EXPECT_EQ(requestOn(FixedNodes::kAccountSettings, 0)->title, tree.tag(tree.fixedIndex(FixedNodes::kAccountSettings)));
}

}  // namespace
