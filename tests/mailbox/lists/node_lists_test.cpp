/*
 * Opens nodes of the folder tree and checks what the main list, the sub list, the window and the
 * node's own count then show. Box contents have to be in place before a node is selected and
 * NodeListSet fills the table that the checks read. The cases of a table each get a fixture of
 * their own, because an opening leaves state behind, such as the open node, the picked rows and
 * the column order. TreeSpeedMode and MainOptions are shared by the whole process: the fixture
 * puts the first back, while a test that changes the second has to do so itself.
 */
#include "tests/mailbox/lists/node_lists_fixture.h"

#include "foundation/controls/list_control.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table_store.h"
#include "maillib/companions/main_options.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/tree_nodes.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

using kivotest::BoxMail;
using kivotest::NodeListsFixture;

// The clock stands at 2002/05/20 12:00; the range is the last seven days.
struct RangeCase {
    const char* name;
    // Titled "a" throughout the table, since the test looks for that title.
    BoxMail mail;
    const char* node;
    bool listed;
};

TEST(NodeListRanges, ListTheWholeFirstAndLastSecondOfTheRange) {
    // With today at 05/20 the seven days run from 05/14 00:00:00 to 05/20 23:59:59, both ends
    // included. The last text of a packed or deleted row is its state cell, which holds the box it
    // came from: " 1" counts as received, " 3" does not.
    const RangeCase cases[] = {
        {"last second of today", {1, "a", "2002/05/20 23:59:59"}, "TH-0008", true},
        {"second before it", {1, "a", "2002/05/20 23:59:58"}, "TH-0008", true},
        {"first second of the oldest day", {0, "a", "2002/05/14 00:00:00"}, "TH-0008", true},
        {"the day before the range", {1, "a", "2002/05/13 23:59:59"}, "TH-0008", false},
        {"tomorrow", {1, "a", "2002/05/21 00:00:00"}, "TH-0008", false},
        {"packed from 受信済", {4, "a", "2002/05/20 23:59:59", "0001", "", " 1"}, "TH-0008", true},
        {"packed from 送信済 is not received", {4, "a", "2002/05/16 10:00:00", "0001", "", " 3"}, "TH-0008", false},
        {"deleted mail is in no range", {5, "a", "2002/05/16 10:00:00", "0001", "", " 1"}, "TH-0008", false},
        {"sent range, last second", {3, "a", "2002/05/20 23:59:59"}, "TH-0009", true},
        {"sent range leaves received mail", {1, "a", "2002/05/16 10:00:00"}, "TH-0009", false},
        {"a mail without a date", {1, "a", ""}, "TH-0008", false},
    };
    for (const RangeCase& c : cases) {
        NodeListsFixture f;
        // The two neighbours lie before and after the range, so a received list that drops one of
        // its limits shows a second title and no longer equals {"a"}.
        f.storeMails({c.mail, {1, "newer", "2002/05/30 00:00:00"}, {1, "older", "2002/01/01 00:00:00"}});
        f.open(QString::fromUtf8(c.node));
        EXPECT_EQ(f.titles() == QStringList{"a"}, c.listed) << c.name << ": " << f.titles().join(',').toStdString();
    }
}

struct PeriodCase {
    const char* name;
    const char* date;
    // Key of the period node, or null for the oldest period, whose key is known only once the tree
    // is built.
    const char* period;
    bool listed;
};

TEST(NodeListRanges, PackedPeriodsTakeTheirWholeMonth) {
    // A period key ends with the last day of its month, so TA-2002/04/30 takes 2002/04/01 00:00:00
    // up to 2002/04/30 23:59:59. The oldest period has no lower limit, so a mail of 1999 still
    // lands there, but its upper limit holds and keeps out one of 2002/05/20.
    const PeriodCase cases[] = {
        {"last second of the month", "2002/04/30 23:59:59", "TA-2002/04/30", true},
        {"first second of the month", "2002/04/01 00:00:00", "TA-2002/04/30", true},
        {"the month before", "2002/03/31 23:59:59", "TA-2002/04/30", false},
        {"the oldest period reaches back", "1999/01/01 00:00:00", nullptr, true},
        {"the oldest period ends with its month", "2002/05/20 00:00:00", nullptr, false},
    };
    for (const PeriodCase& c : cases) {
        NodeListsFixture f;
        // This is the only mail stored, so a row count of 1 is enough to tell that it is listed.
        f.storeMails({{4, "a", c.date, "0001", "", " 6"}});
        // The null cases append this text to "TA-"; if it were empty they would look up a bare
        // prefix instead of a period.
        ASSERT_FALSE(f.folders.oldestPackedPeriod.isEmpty());
        f.open(c.period ? QString::fromUtf8(c.period) : QStringLiteral("TA-") + f.folders.oldestPackedPeriod);
        EXPECT_EQ(f.main.rowCount() == 1, c.listed) << c.name;
        // The box is reported for an empty period too.
        EXPECT_EQ(f.lists->ShownMailBox, 4) << c.name;
    }
}

struct NodeCase {
    const char* name;
    const char* node;
    // In any order: the test sorts both sides and checks the order by date separately.
    QStringList titles;
    // -1 when the node stands for no single box.
    int shownBox;
    int count;  // shown on the node; -1 none
};

TEST(NodeListKinds, EachNodeListsItsOwnMails) {
    // Cells left out fall back to BoxMail's defaults: user 0001, account 0001, no folder, no state
    // and a last access that is set. 父宛 therefore belongs to account 0001. 受信無主 has account "0000"
    // and 送信済1 has an empty one, to show what the standard account picks up.
    const QList<BoxMail> mails = {
        {0, "受信1", "2002/05/20 10:00:00", "0001", "", "", "", "0001"},
        {0, "受信無主", "2002/05/19 10:00:00", "", "", "", "2002/05/19 11:00:00", "0000"},
        {1, "家族宛", "2002/05/18 10:00:00", "0003", "TH-1000", "", "2002/05/18 11:00:00", "0002"},
        {1, "父宛", "2002/05/17 10:00:00", "0003", "TH-1001"},
        {2, "送信1", "2002/05/16 10:00:00"},
        {3, "送信済1", "2002/05/15 10:00:00", "0001", "", "", "", ""},
        {4, "圧縮1", "2002/04/15 10:00:00", "0001", "TH-1000", " 1"},
        {5, "削除1", "2002/04/14 10:00:00", "0001", "", " 3"},
        {6, "メモ1", "2002/04/13 10:00:00", ""},
    };
    // MA-0001 lists nine mails less two: 家族宛 belongs to account 0002, and メモ1 stays out although
    // its account is 0001, which leaves 7. MM-1 loses メモ1 as well as the two mails of user 0003,
    // who reads with client 2, which leaves 6. TH-1000 does not list 父宛, which lies in the folder
    // below it, because the fixture holds speed mode on.
    const NodeCase cases[] = {
        {"受信", "TH-0003", {"受信1", "受信無主"}, 0, 2},
        {"受信済", "TH-0005", {"家族宛", "父宛"}, 1, 2},
        {"a user folder, its own mail only", "TH-1000", {"家族宛"}, 1, 1},
        {"送信", "TH-0004", {"送信1"}, 2, 1},
        {"送信済", "TH-0006", {"送信済1"}, 3, 1},
        {"圧縮保存", "TA-0011", {"圧縮1"}, 4, 1},
        {"削除予定", "TZ-0012", {"削除1"}, 5, 1},
        {"メモ帳", "TO-0013", {"メモ1"}, 6, 1},
        {"standard account takes mail without one", "MA-0001", {"受信1", "受信無主", "送信済1", "父宛", "圧縮1",
                                                               "削除1", "送信1"}, -1, 7},
        {"another account", "MA-0002", {"家族宛"}, -1, 1},
        {"a user", "MU-0003", {"家族宛", "父宛"}, -1, 2},
        {"mail client 1 takes mail without a user", "MM-1",
         {"受信1", "受信無主", "送信済1", "圧縮1", "削除1", "送信1"}, -1, 6},
        {"アカウント別 counts its accounts", "TH-0016", {}, -1, 2},
        {"外部メール without a mailbox file", "TT-0019", {}, -1, 0},
        {"メール", "TR-0002", {}, -1, -1},
    };
    for (const NodeCase& c : cases) {
        NodeListsFixture f;
        f.storeMails(mails);
        f.open(QString::fromUtf8(c.node));
        QStringList expected = c.titles;
        expected.sort();
        EXPECT_EQ(f.titles(), expected) << c.name;
        EXPECT_EQ(f.lists->ShownMailBox, c.shownBox) << c.name;
        // The first half of the condition ties the literal 8 to kImportMail, so renumbering that
        // table kind makes the TT-0019 case fail here.
        EXPECT_EQ(f.lists->ShownListKind, TableKinds::kImportMail == 8 && QByteArray(c.node) == "TT-0019" ? 8 : 7)
            << c.name;
        EXPECT_EQ(f.shownCount(), c.count) << c.name;
        EXPECT_TRUE(f.window.panes) << c.name;
        // Dates written year first at a fixed width compare as text in order of time. Starting at
        // row 2 lets lists of no row or one row pass without a comparison.
        for (int r = 2; r <= f.main.rowCount(); ++r)
            EXPECT_GE(f.main.cell(r - 1, MailRow::kDate), f.main.cell(r, MailRow::kDate)) << c.name << " newest first";
    }
}

TEST(NodeListKinds, FolderBelowCountsOnlyWithoutSpeedModeAndPackedMailOnlyWhenAsked) {
    NodeListsFixture f;
    // The state of the packed rows names the box they came from: " 0" is 受信, " 2" is 送信 and " 6"
    // is メモ帳. The deleted row has an empty state.
    f.storeMails({{1, "家族宛", "2002/05/18 10:00:00", "0003", "TH-1000"},
                  {1, "父宛", "2002/05/17 10:00:00", "0003", "TH-1001"},
                  {4, "圧縮受信", "2002/04/15 10:00:00", "0001", "TH-1000", " 0"},
                  {5, "削除受信", "2002/04/14 10:00:00", "0001", "", ""},
                  {4, "圧縮送信", "2002/04/15 10:00:00", "0001", "", " 2"},
                  {4, "圧縮メモ", "2002/04/15 10:00:00", "0001", "", " 6"}});
    // With speed mode off, TH-1000 also takes 父宛 from TH-1001 below it. 圧縮受信 is filed in TH-1000
    // too but stays out until packed mail is asked for.
    TreeModule::TreeSpeedMode = false;
    f.open(QStringLiteral("TH-1000"));
    EXPECT_EQ(f.titles(), (QStringList{"家族宛", "父宛"}));

    // This option outlives the fixture, so the test sets it back at its end. The checks in between
    // are EXPECTs, which carry on after a failure, so that line is still reached.
    MainOptions::Current().packedShown = true;
    f.open(QStringLiteral("TH-0005"));
    // Four rows from three boxes: two from 受信済, the packed one that came from 受信, and the deleted
    // one, whose empty state counts as received. 圧縮送信 goes to TH-0006 instead and 圧縮メモ to neither.
    EXPECT_EQ(f.titles(), (QStringList{"削除受信", "圧縮受信", "家族宛", "父宛"}));
    f.open(QStringLiteral("TH-0006"));
    EXPECT_EQ(f.titles(), (QStringList{"圧縮送信"}));
    MainOptions::Current().packedShown = false;
}

TEST(NodeListKinds, RootAndSettingsShowNoColumns) {
    NodeListsFixture f;
    // Read before the opening, so that a count added to the root's text would show as a
    // difference.
    const QString rootText = f.folders.tree().text(1);
    f.open(QStringLiteral("TR-0001"));
    EXPECT_EQ(f.main.columnCount(), 0);
    EXPECT_EQ(f.window.caption, QStringLiteral("Kivo Mail"));
    EXPECT_EQ(f.folders.tree().text(1), rootText);  // no count on the root
    f.open(QStringLiteral("TS-0020"));
    EXPECT_EQ(f.main.columnCount(), 0);
    EXPECT_FALSE(f.window.panes);
    EXPECT_TRUE(f.main.isVisible());
}

struct UntreatedCase {
    const char* node;
    QStringList titles;
};

TEST(NodeListUntreated, ListsEachMailOnceWithItsBox) {
    // 未読無主 is both unread and without a user, so TN-0010 could find it twice. A mail is unread
    // when its last access is empty or reads 未開封. 既読 meets neither condition; メモ未読無主 meets both,
    // but the memo box is not searched.
    const QList<BoxMail> mails = {
        {0, "未読無主", "2002/05/20 10:00:00", "", "", "", ""},
        {1, "未読", "2002/05/19 10:00:00", "0001", "", "", "未開封"},
        {3, "無主", "2002/05/18 10:00:00", "", "", "", "2002/05/18 11:00:00"},
        {5, "既読", "2002/05/17 10:00:00", "0001", "", "", "2002/05/18 11:00:00"},
        {6, "メモ未読無主", "2002/05/17 10:00:00", "", "", "", ""},
    };
    const UntreatedCase cases[] = {
        {"TN-0010", {"未読", "未読無主", "無主"}},
        {"TN-NONSHOW", {"未読", "未読無主"}},
        {"TN-NONREGIST", {"未読無主", "無主"}},
    };
    for (const UntreatedCase& c : cases) {
        NodeListsFixture f;
        f.storeMails(mails);
        f.open(QString::fromUtf8(c.node));
        QStringList expected = c.titles;
        expected.sort();
        EXPECT_EQ(f.titles(), expected) << c.node;
        // The rows come from several boxes, so each has to carry the number of its own, two
        // characters wide with a leading blank: " 1" for 未読, " 3" for 無主 and " 0" for 未読無主.
        for (int r = 1; r <= f.main.rowCount(); ++r) {
            const QString title = f.main.cell(r, MailRow::kTitle);
            const QString box = title == QStringLiteral("未読") ? " 1" : title == QStringLiteral("無主") ? " 3" : " 0";
            EXPECT_EQ(f.main.cell(r, MailRow::kOriginalBox), box) << c.node;
        }
    }
}

TEST(NodeListColumns, StoredChoiceAppliesAndTheOrderLeftIsKept) {
    NodeListsFixture f;
    f.storeMails({{0, "a", "2002/05/20 10:00:00"}});
    // A reference into the fixture's settings, so the checks further down see what the list writes
    // there when it is left.
    ListColumnChoice& mailColumns = *f.settings.columnsOf(7);
    // One character for each column, 1 meaning shown: columns 1, 2 and 4 are visible, 3 is not,
    // and neither is a column past the end of the text.
    mailColumns.visibility = QStringLiteral("1101");
    // Two digits for each column, giving its position: "0201" puts column 1 second and column 2
    // first.
    mailColumns.order = QStringLiteral("0201");
    f.open(QStringLiteral("TH-0003"));
    EXPECT_GT(f.main.columnWidth(1), 0);
    EXPECT_EQ(f.main.columnWidth(3), 0);  // 宛先 hidden
    EXPECT_EQ(f.main.columnWidth(5), 0);  // past the shown text: hidden
    EXPECT_EQ(f.main.columnPosition(1), 2);
    EXPECT_EQ(f.main.columnPosition(2), 1);

    f.main.setColumnPosition(4, 1);  // the user drags a column
    // Taken before the next opening, which replaces the columns of this table.
    const QString dragged = LVBaseModule::ColumnOrderText(f.main);
    f.open(QStringLiteral("TS-0020"));  // leaving keeps the order; 設定 has no columns to keep
    EXPECT_EQ(mailColumns.order, dragged);
    EXPECT_EQ(mailColumns.visibility, QStringLiteral("1101"));  // the column chooser's to change
    // The node left here had no columns, and its empty order must not overwrite the stored one.
    f.open(QStringLiteral("TR-0002"));
    EXPECT_EQ(mailColumns.order, dragged);

    f.open(QStringLiteral("TH-0003"));
    // The position of column n stands at offset 2 * (n - 1) of the text, so that of column 4 is
    // read from offset 6. Column 3 is left out because it is hidden.
    for (int shown : {1, 2, 4})
        EXPECT_EQ(f.main.columnPosition(shown), dragged.mid(2 * (shown - 1), 2).toInt()) << shown;
}

TEST(NodeListFill, PumpsEventsAndRefusesANodeOpenedMeanwhile) {
    NodeListsFixture f;
    QList<BoxMail> many;
    // The days run from 01 to 28 and start over, padded to two digits: i = 27 gives 28 and i = 28
    // gives 01.
    for (int i = 0; i < 20000; ++i)
        many.append({0, QStringLiteral("m%1").arg(i), QStringLiteral("2002/05/%1 10:00:00").arg(1 + i % 28, 2, 10,
                                                                                             QChar(u'0'))});
    f.storeMails(many);
    bool servedWhileBusy = false;
    // The test runs no event loop of its own, so this callback gets its turn only if the fill
    // itself processes events; otherwise servedWhileBusy stays false.
    QTimer::singleShot(0, [&] {
        servedWhileBusy = f.lists->NodeListBusy;
        // Asks for another node's list while the first is still being filled, then puts the
        // selection back so that tree and list agree on TH-0003 again.
        f.folders.tree().select(f.folders.tree().indexOfKey(QStringLiteral("TH-0004")));
        f.lists->NodeListSet(-1);  // refused: the first fill goes on
        f.folders.tree().select(f.folders.tree().indexOfKey(QStringLiteral("TH-0003")));
    });
    f.open(QStringLiteral("TH-0003"));
    EXPECT_TRUE(servedWhileBusy);
    // The refused request has neither cut the first fill short nor added rows to it.
    EXPECT_EQ(f.main.rowCount(), 20000);
    EXPECT_EQ(f.lists->OpenNodeKey, QStringLiteral("TH-0003"));
    EXPECT_FALSE(f.lists->NodeListBusy);
}

// A list filled anew highlights its row 1 alone, current and brought into
// sight, whatever was picked in the list before it and wherever that mail
// now stands; an empty list highlights none.
TEST(NodeListFill, EveryFillHighlightsRowOneAlone) {
    struct FillCase {
        const char* name;
        const char* reopen;
        const char* highlighted;  // "" none
    };
    // 受信0 is inserted below with the date 05/19, newer than the stored mails, so it comes first in
    // a list that holds it.
    const FillCase cases[] = {
        {"the same list again", "TH-0003", "受信0"},
        {"another list holding the picked mail", "MU-0001", "受信0"},
        {"a list without it", "TH-0006", "送信済1"},
        {"an empty list", "TH-0004", ""},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        NodeListsFixture f;
        f.storeMails({{0, "受信1", "2002/05/18 10:00:00"}, {0, "受信2", "2002/05/17 10:00:00"},
                      {0, "受信3", "2002/05/16 10:00:00"}, {3, "送信済1", "2002/05/15 10:00:00"}});
        f.open(QStringLiteral("TH-0003"));
        EXPECT_EQ(f.main.cell(ListControl(f.main).pickedRow(), MailRow::kTitle), QStringLiteral("受信1"));
        EXPECT_EQ(f.main.scrolledTo(), 1);
        // 受信2 and 受信3 picked, 受信2 current, and a newer mail comes above them.
        ListControl(f.main).setCurrentRow(2);
        // Adds row 3 to the selection, which leaves two picked rows for the next fill to release.
        f.main.setSelected(3, true);
        // The registered box table is changed directly, without its index file, and the list takes
        // the new row in when a node is next opened.
        Table& receive = *TableList(MailBoxes::kReceive);
        receive.insertRow(1, QStringLiteral("受信0"));
        receive.setCell(1, MailRow::kDate, QStringLiteral("2002/05/19 10:00:00"));
        // storeMails numbers its ids by row, starting at MSID1, so MSID0 is not yet taken.
        receive.setCell(1, MailRow::kMessageId, QStringLiteral("MSID0"));
        // The MU-0001 case lists by user and would miss the row without this cell.
        receive.setCell(1, MailRow::kUserInfo, QStringLiteral("0001"));

        // The first opening has already scrolled to row 1, so scrolledTo would read 1 even if the
        // next fill asked for nothing. The number of requests tells the two apart.
        const int requests = f.main.scrollRequests();
        f.open(QString::fromUtf8(c.reopen));
        const int highlightedRow = ListControl(f.main).pickedRow();
        EXPECT_EQ(f.main.cell(highlightedRow, MailRow::kTitle), QString::fromUtf8(c.highlighted));
        // A picked row of 0 means none, and the title read for it above has to be empty.
        EXPECT_EQ(highlightedRow, f.main.rowCount() > 0 ? 1 : 0);
        EXPECT_EQ(f.main.currentRow(), highlightedRow);
        int highlighted = 0;
        // Counting the selected rows exposes a pick left over on row 2 or 3 beside the one on row
        // 1.
        for (int r = 1; r <= f.main.rowCount(); ++r) highlighted += f.main.isSelected(r) ? 1 : 0;
        EXPECT_EQ(highlighted, highlightedRow > 0 ? 1 : 0);
        if (highlightedRow > 0) {
            EXPECT_EQ(f.main.scrollRequests(), requests + 1) << "brought into sight once";
            EXPECT_EQ(f.main.scrolledTo(), 1);
        }
    }
}

// アカウント設定 opens with its first account highlighted, the account whose
// users the sub list shows.
TEST(NodeListFill, TheAccountListHighlightsTheAccountOfItsSubList) {
    NodeListsFixture f;
    // Row 1 is user 0001 and row 2 is user 0003. Their accounts are crossed, so account 0001 owns
    // the user on row 2, and a sub list matched by row number instead of account id would show the
    // wrong one.
    Table& users = *TableList(MailBoxes::kUsers);
    users.setCell(1, UserRow::kAcountId, QStringLiteral("0002"));
    users.setCell(2, UserRow::kAcountId, QStringLiteral("0001"));
    f.open(FixedNodes::Key(FixedNodes::kAccountSettings));
    ASSERT_EQ(f.main.rowCount(), 2);
    const int picked = ListControl(f.main).pickedRow();
    ASSERT_EQ(picked, 1);
    ASSERT_EQ(f.sub.rowCount(), 1);
    EXPECT_EQ(f.sub.cell(1, UserRow::kAcountId), f.main.cell(picked, AcountRow::kAcountId));
}

// A fill hands the keys to the main list, whatever started it, except a walk
// by the tree's own keys: the list is shown without them, and what the fill
// asked on the way (the account list's own ask) is taken back. A list hidden
// when the fill began stays hidden and asks nothing.
TEST(NodeListFill, AFillGivesTheListTheKeysUnlessTheTreesKeysWalkedThere) {
    using Start = NodeLists::FillStart;
    struct FocusCase {
        const char* name;
        FixedNodes::Position node;
        Start start;
        bool hiddenBefore;
        // Whether the main list holds a focus request once the fill is over; one made on the way
        // and taken back counts as none.
        bool asks;
    };
    // The root is the exception among the hidden cases: it brings the list back into view and asks
    // for the keys, while 受信 leaves it hidden and does not ask.
    const FocusCase cases[] = {
        {"受信 clicked", FixedNodes::kReceive, Start::Other, false, true},
        {"受信 walked to", FixedNodes::kReceive, Start::TreeKeys, false, false},
        {"アカウント設定 clicked", FixedNodes::kAccountSettings, Start::Other, false, true},
        {"アカウント設定 walked to", FixedNodes::kAccountSettings, Start::TreeKeys, false, false},
        {"メーラー設定 clicked", FixedNodes::kMailerSettings, Start::Other, false, true},
        {"the root clicked", FixedNodes::kRoot, Start::Other, false, true},
        {"the root walked to", FixedNodes::kRoot, Start::TreeKeys, false, false},
        {"the root shows even when hidden", FixedNodes::kRoot, Start::Other, true, true},
        {"受信 hidden before", FixedNodes::kReceive, Start::Other, true, false},
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.name);
        NodeListsFixture f;
        f.storeMails({{0, "受信1", "2002/05/18 10:00:00"}});
        // Has to come before the fill, which goes by the visibility it finds at its start.
        f.main.setVisible(!c.hiddenBefore);
        FolderTree& tree = f.folders.tree();
        // The fixture's open passes no start, so the selection and the fill are done separately
        // here.
        tree.select(tree.fixedIndex(c.node));
        f.lists->NodeListSet(-1, c.start);
        EXPECT_EQ(f.lists->OpenNodeIndex, tree.fixedIndex(c.node));
        EXPECT_EQ(f.main.hasFocusRequest(), c.asks);
        EXPECT_EQ(f.main.isVisible(), !c.hiddenBefore || c.node == FixedNodes::kRoot);
    }
}

struct ReflectCase {
    const char* name;
    int sourceRow;
    const char* folderKey;
    int mode;
    bool speedMode;
    // Must hold after the first call and again after the same call is repeated.
    int rowsAfter;
};

TEST(NodeListReflect, ShowsASavedRowOnlyInTheListItBelongsTo) {
    // The two TH-1001 cases differ in speed mode alone: that folder lies below the open TH-1000
    // and counts as part of it only in the full tree. TH-0005 lies above it, so its row is not
    // shown.
    const ReflectCase cases[] = {
        {"row 0", 0, "TH-1000", 0, true, 0},
        {"the open folder", 1, "TH-1000", 0, true, 1},
        {"a folder below, speed mode", 1, "TH-1001", 1, true, 0},
        {"a folder below, full tree", 1, "TH-1001", 1, false, 1},
        {"another folder", 1, "TH-0005", 1, false, 0},
    };
    for (const ReflectCase& c : cases) {
        NodeListsFixture f;
        TreeModule::TreeSpeedMode = c.speedMode;
        // No mails are stored, so the list starts empty and the row count shows just what
        // ListRowReflect brought in.
        f.open(QStringLiteral("TH-1000"));
        Table users;
        AllDEF::SetTableColumns(TableKinds::kMail, users);
        // The source table has this single row, so source row 0 names no row at all and must add
        // nothing.
        users.addRow(QStringLiteral("新しい行"));
        f.lists->ListRowReflect(users, c.sourceRow, QString::fromUtf8(c.folderKey), c.mode);
        EXPECT_EQ(f.main.rowCount(), c.rowsAfter) << c.name;
        f.lists->ListRowReflect(users, c.sourceRow, QString::fromUtf8(c.folderKey), c.mode);
        EXPECT_EQ(f.main.rowCount(), c.rowsAfter) << c.name << ": the same row is replaced, not added";
    }
}

}  // namespace
