/*
 * Drives ListControl over an in-memory Table and checks what sorting, choosing a current row and
 * changing the rows leave behind. Most tests fill a one-column Table through listWithColumn, wrap
 * it in a ListControl, act on either and read the result back from the Table, which holds the
 * state. Rows count from 1, with 0 for none, while cell and sort columns count from 0. The last
 * two tests watch the Table through a TableModel, and the final one adds a QTableView with a
 * TableHeaderLayout to see changes pass both ways.
 */
#include "foundation/controls/list_control.h"
#include "foundation/ui/table_header_layout.h"
#include "foundation/ui/table_model.h"

#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Hands back the table it was given, so that the call can stand inside the ListControl
// constructor; the caller's table has to outlive the control.
Table& listWithColumn(Table& table, const QStringList& cells) {
    table.addColumn(QStringLiteral("件名"));
    for (const QString& c : cells) table.addRow(c);
    return table;
}

// Walks the rows upwards, so the result is ascending whatever order the rows were selected in and
// can be compared with a literal list.
QList<int> selectedRows(const Table& table) {
    QList<int> rows;
    for (int r = 1; r <= table.rowCount(); ++r)
        if (table.isSelected(r)) rows.append(r);
    return rows;
}

// The headers in the order they show, left to right.
QList<int> shownOrder(const Table& table) {
    // Starts from header order and sorts by position. Positions 3, 4, 2, 1 for headers 1 to 4 give
    // {4, 3, 1, 2}.
    QList<int> headers;
    for (int h = 1; h <= table.columnCount(); ++h) headers.append(h);
    std::stable_sort(headers.begin(), headers.end(),
                     [&table](int a, int b) { return table.columnPosition(a) < table.columnPosition(b); });
    return headers;
}

QStringList column0(const Table& table) {
    QStringList out;
    for (int r = 1; r <= table.rowCount(); ++r) out << table.cell(r, 0);
    return out;
}

// The cells become rows 1, 2 and so on of one column, and expected is read back the same way.
struct SortCase {
    const char* name;
    QStringList cells;
    bool descending;
    QStringList expected;
};

TEST(ListControlSort, OrdersOnceInLocaleOrderIgnoringCase) {
    // In the first case A and a compare equal, so A stays ahead because it was added first, and b
    // stays ahead of B likewise. The stamps are zero-padded with the year first, so text order is
    // time order; the empty cell sorts lowest and therefore ends last when descending.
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
    // Row 1 holds c. Ascending order is a, b, c, so the current row has to become 3 to stay on c.
    // The later "0" would sort before a; finding it in row 4 shows that adding does not sort.
    list.setCurrentRow(1);
    list.sortOnce(0, false);
    EXPECT_EQ(table.currentRow(), 3);
    table.addRow(QStringLiteral("0"));
    EXPECT_EQ(table.cell(4, 0), QStringLiteral("0"));  // sorted once, not kept sorted
}

// The row a window makes current (the mail it shows) is the one the list
// highlights and scrolls to.
TEST(ListControlCurrentRow, TheCurrentRowIsHighlightedAndInSight) {
    // The selection is set up from selectedBefore and compared with selectedAfter once the current
    // row is set; a scrolledTo of 0 means that no scrolling was asked for.
    struct CurrentCase {
        const char* name;
        bool multi;
        QList<int> selectedBefore;
        int current;
        bool highlight;
        QList<int> selectedAfter;
        int scrolledTo;
    };
    // Row 4 already belongs to the selection {1, 4}, so both rows stay selected; row 2 does not,
    // so the selection shrinks to {2}. With highlight false the current row moves, but selection
    // and scrolling are left alone.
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
        // Set before the rows are selected, since some cases start with two selected rows.
        table.setMultiSelect(c.multi);
        for (int r : c.selectedBefore) table.setSelected(r, true);
        list.setCurrentRow(c.current, c.highlight);
        // The table has five rows, so 9 names none and the current row stays at the 0 it started
        // with.
        EXPECT_EQ(table.currentRow(), c.current <= 5 ? c.current : 0) << c.name;
        EXPECT_EQ(selectedRows(table), c.selectedAfter) << c.name;
        EXPECT_EQ(table.scrolledTo(), c.scrolledTo) << c.name;
    }
}

// The current row is a mark on its row: whatever happens to the rows
// around it, it never becomes another row that came to stand at its number.
TEST(ListControlCurrentRow, TheMarkStaysOnItsRowAndGoesWithARefill) {
    // The change gets only the Table, so the mark has to survive changes made without the
    // ListControl that set it.
    struct MarkCase {
        const char* name;
        std::function<void(Table&)> change;
        QString currentText;  // "" none
    };
    // The mark starts on c in row 3. An insertion above moves it to row 4, a removal above to row
    // 2. The flags given to removeRows drop a and d, which leaves c in row 2, and a descending
    // sort of all four puts it there too.
    const MarkCase cases[] = {
        {"a row inserted above", [](Table& t) { t.insertRow(1, QStringLiteral("new")); }, "c"},
        {"a row removed above", [](Table& t) { t.removeRow(1); }, "c"},
        {"rows dropped around it", [](Table& t) { t.removeRows({true, false, false, true}); }, "c"},
        {"the rows sorted", [](Table& t) { ListControl(t).sortOnce(0, true); }, "c"},
        {"the table's own sort", [](Table& t) { t.setSortKey(0, 1); t.sortRows(); }, "c"},
        {"its row removed", [](Table& t) { t.removeRow(3); }, ""},
        {"the rows filled anew", [](Table& t) {
             // The new rows repeat the old texts at the old numbers, so a mark kept as a bare
             // number would read c again. Clearing has to drop it.
             t.clearRows();
             for (const char* c : {"a", "b", "c", "d"}) t.addRow(QString::fromLatin1(c));
         }, ""},
    };
    for (const MarkCase& c : cases) {
        Table table;
        ListControl list(listWithColumn(table, {"a", "b", "c", "d"}));
        list.setCurrentRow(3);
        c.change(table);
        // Reads the text through the current number, which shows whether number and row still
        // belong together; without a current row the cell reads as empty.
        EXPECT_EQ(table.cell(table.currentRow(), 0), c.currentText) << c.name;
    }
}

// A command on one row acts on the row the family sees highlighted, never on
// a current row that is not.
TEST(ListControlCurrentRow, ThePickedRowIsAlwaysAHighlightedOne) {
    struct PickCase {
        const char* name;
        int current;
        QList<int> selected;
        int picked;
    };
    // With row 2 current and {3, 4} highlighted, row 2 is passed over for 3, the first highlighted
    // one. With nothing highlighted the answer is 0, although row 2 is current.
    const PickCase cases[] = {
        {"the current row highlighted", 3, {1, 3}, 3},
        {"the current row not highlighted: the first that is", 2, {3, 4}, 3},
        {"highlighted rows without a current one", 0, {4}, 4},
        {"a current row, nothing highlighted", 2, {}, 0},
    };
    for (const PickCase& c : cases) {
        Table table;
        ListControl list(listWithColumn(table, {"a", "b", "c", "d"}));
        table.setMultiSelect(true);
        // A highlight of false keeps this row out of the selection, so a case can have a current
        // row that is not highlighted.
        list.setCurrentRow(c.current, false);
        for (int r : c.selected) table.setSelected(r, true);
        EXPECT_EQ(list.pickedRow(), c.picked) << c.name;
    }
}

TEST(ListControlRows, RowsAddedInOneGoResetTheViewsOnce) {
    Table table;
    listWithColumn(table, {"old"});
    TableModel model(&table);
    // Both counters are connected after the old row went in, so they see only the clearing and the
    // appending. One signal for each makes 2, where adding the rows singly could give 1000.
    int resets = 0, inserts = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserts; });

    std::vector<TableRow> rows(1000);
    for (size_t i = 0; i < rows.size(); ++i) rows[i].appendCell(QString::number(i));
    table.clearRows();
    table.appendRows(std::move(rows));
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_LE(resets + inserts, 2);
}

TEST(ListControlColumns, ShowHideAndOrderReachTheHeaderAndComeBack) {
    Table table;
    for (const char* h : {"日付", "件名", "差出人", "サイズ"}) table.addColumn(QString::fromUtf8(h));
    // Lists the headers by position: 3 first, then 1, 2 and 4. Table headers count from 1 but view
    // sections from 0, so section 2 at the front is header 3, and section 1, hidden by its width
    // of 0, is header 2.
    const int order[] = {3, 1, 2, 4};
    for (int position = 1; position <= 4; ++position) table.setColumnPosition(order[position - 1], position);
    table.setColumnWidth(2, 0);

    TableModel model(&table);
    QTableView view;
    view.setModel(&model);
    // Made after the table was arranged, so the layout has to apply the order and widths already
    // there as well as later changes.
    new TableHeaderLayout(&model, view.horizontalHeader());
    QHeaderView* header = view.horizontalHeader();
    EXPECT_EQ(header->logicalIndex(0), 2);
    EXPECT_EQ(header->logicalIndex(1), 0);
    EXPECT_TRUE(header->isSectionHidden(1));
    EXPECT_FALSE(header->isSectionHidden(3));

    // A drag in the view reaches the table; showing the column again reaches the view.
    header->moveSection(3, 0);
    // The view showed 3, 1, 2, 4, the hidden header 2 still holding its place. Moving the last one
    // to the front pushes the others back by one.
    EXPECT_EQ(shownOrder(table), (QList<int>{4, 3, 1, 2}));
    table.setColumnWidth(2, 1440);
    EXPECT_FALSE(header->isSectionHidden(1));
    EXPECT_GT(header->sectionSize(1), 0);
}

}  // namespace
