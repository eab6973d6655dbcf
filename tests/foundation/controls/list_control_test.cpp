#include "foundation/controls/list_control.h"
#include "foundation/tables/image_list.h"
#include "foundation/ui/table_header_layout.h"
#include "foundation/ui/table_model.h"

#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

Table& listWithColumn(Table& table, const QStringList& cells) {
    table.addColumn(QStringLiteral("件名"));
    for (const QString& c : cells) table.addRow(c);
    return table;
}

QStringList column0(const Table& table) {
    QStringList out;
    for (int r = 1; r <= table.rowCount(); ++r) out << table.cell(r, 0);
    return out;
}

struct SortCase {
    const char* name;
    QStringList cells;
    bool descending;
    QStringList expected;
};

TEST(ListControlSort, OrdersOnceInLocaleOrderIgnoringCase) {
    const SortCase cases[] = {
        {"letter case ignored, equal keys keep their order",
         {"b", "A", "a", "B"}, false, {"A", "a", "b", "B"}},
        {"kana before kanji, hiragana and katakana together",
         {"漢字", "かな", "カナ", "abc"}, false, {"abc", "かな", "カナ", "漢字"}},
        {"stamps descending, an empty date last",
         {"2002/05/20 10:00:00", "", "2002/05/21 00:00:00", "2002/05/20 09:59:59"}, true,
         {"2002/05/21 00:00:00", "2002/05/20 10:00:00", "2002/05/20 09:59:59", ""}},
    };
    for (const SortCase& c : cases) {
        Table table;
        ListControl list(listWithColumn(table, c.cells));
        list.sortOnce(0, c.descending);
        EXPECT_EQ(column0(table), c.expected) << c.name;
    }
}

TEST(ListControlSort, CurrentRowFollowsItsRowAndRowsAddedLaterStayPut) {
    Table table;
    ListControl list(listWithColumn(table, {"c", "a", "b"}));
    list.setCurrentRow(1);
    list.sortOnce(0, false);
    EXPECT_EQ(list.currentRow(), 3);
    table.addRow(QStringLiteral("0"));
    EXPECT_EQ(table.cell(4, 0), QStringLiteral("0"));  // sorted once, not kept sorted
}

// The row a window makes current (the mail it shows) is the one the list
// highlights and scrolls to.
TEST(ListControlCurrentRow, TheCurrentRowIsHighlightedAndInSight) {
    struct CurrentCase {
        const char* name;
        bool multi;
        QList<int> selectedBefore;
        int current;
        bool highlight;
        QList<int> selectedAfter;
        int scrolledTo;
    };
    const CurrentCase cases[] = {
        {"the selection moves to the current row", false, {3}, 2, true, {2}, 2},
        {"nothing selected", false, {}, 5, true, {5}, 5},
        {"one of a multiple selection: all kept", true, {1, 4}, 4, true, {1, 4}, 4},
        {"outside a multiple selection: it alone", true, {1, 4}, 2, true, {2}, 2},
        {"picked in a view: its selection stays", true, {1, 4}, 2, false, {1, 4}, 0},
        {"no such row: nothing changes", false, {3}, 9, true, {3}, 0},
    };
    for (const CurrentCase& c : cases) {
        Table table;
        ListControl list(listWithColumn(table, {"a", "b", "c", "d", "e"}));
        table.setMultiSelect(c.multi);
        for (int r : c.selectedBefore) table.setSelected(r, true);
        list.setCurrentRow(c.current, c.highlight);
        EXPECT_EQ(list.currentRow(), c.current <= 5 ? c.current : 0) << c.name;
        EXPECT_EQ(list.selectedRows(), c.selectedAfter) << c.name;
        EXPECT_EQ(table.scrolledTo(), c.scrolledTo) << c.name;
    }
}

TEST(ListControlRows, FillResetsViewsOnceAndSelectionAndIconsRead) {
    Table table;
    listWithColumn(table, {"old"});
    ImageList small;
    small.add(QStringLiteral("UNREAD"));
    small.add(QStringLiteral("READ"));
    table.setImageLists(nullptr, &small);
    TableModel model(&table);
    int resets = 0, inserts = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserts; });

    ListControl list(table);
    std::vector<TableRow> rows(1000);
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].appendCell(QString::number(i));
        rows[i].smallImage = i % 2 ? 2 : 1;
    }
    list.fill(std::move(rows));
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_LE(resets + inserts, 2);

    list.selectOnly(2);
    table.setSelected(5, true);
    EXPECT_EQ(list.selectedRows(), (QList<int>{2, 5}));
    EXPECT_EQ(list.currentRow(), 2);
    EXPECT_EQ(list.iconKey(1), QStringLiteral("UNREAD"));
    EXPECT_EQ(list.iconKey(2), QStringLiteral("READ"));
    EXPECT_EQ(list.iconKey(5000), QString());
}

TEST(ListControlColumns, ShowHideAndOrderReachTheHeaderAndComeBack) {
    Table table;
    for (const char* h : {"日付", "件名", "差出人", "サイズ"}) table.addColumn(QString::fromUtf8(h));
    ListControl list(table);
    list.setDisplayOrder({3, 1});
    EXPECT_EQ(list.displayOrder(), (QList<int>{3, 1, 2, 4}));
    list.setColumnShown(2, false);
    EXPECT_FALSE(list.isColumnShown(2));

    TableModel model(&table);
    QTableView view;
    view.setModel(&model);
    new TableHeaderLayout(&model, view.horizontalHeader());
    QHeaderView* header = view.horizontalHeader();
    EXPECT_EQ(header->logicalIndex(0), 2);
    EXPECT_EQ(header->logicalIndex(1), 0);
    EXPECT_TRUE(header->isSectionHidden(1));
    EXPECT_FALSE(header->isSectionHidden(3));

    // A drag in the view reaches the table; showing the column again reaches the view.
    header->moveSection(3, 0);
    EXPECT_EQ(list.displayOrder(), (QList<int>{4, 3, 1, 2}));
    list.setColumnShown(2, true, 1440);
    EXPECT_FALSE(header->isSectionHidden(1));
    EXPECT_GT(header->sectionSize(1), 0);
}

}  // namespace
