/*
 * Works on the rows of a Table, which holds the current row, the selection and the sort key; rows
 * count from 1, and 0 means none. A title click reads the stored order, sorts the other way
 * through sortOnce and then fits the column. sortOnce works out the new sequence of row numbers
 * first and moves the rows in one step at the end.
 */
#include "foundation/controls/list_control.h"

#include "foundation/tables/table_store.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace {

// Dates, times and plain numbers of equal width sort the same in code order
// as in any collation, and much faster.
bool isFixedWidthStamp(QStringView text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || u == u' ' || u == u'/' || u == u':')) return false;
    }
    return true;
}

}  // namespace

void ListControl::setCurrentRow(int row, bool highlight) {
    // A row outside the table becomes 0, which clears the current mark and leaves the selection
    // alone.
    const int current = row >= 1 && row <= table_.rowCount() ? row : 0;
    table_.setCurrentRow(current);
    if (current == 0 || !highlight) return;
    if (!table_.isSelected(current)) {
        clearSelection();
        table_.setSelected(current, true);
    }
    table_.scrollTo(current);
}

int ListControl::pickedRow() const {
    const int current = table_.currentRow();
    if (current > 0 && table_.isSelected(current)) return current;
    for (int r = 1; r <= table_.rowCount(); ++r)
        if (table_.isSelected(r)) return r;
    return 0;
}

void ListControl::clearSelection() {
    for (int r = 1; r <= table_.rowCount(); ++r)
        if (table_.isSelected(r)) table_.setSelected(r, false);
}

void ListControl::sortOnce(int column, bool descending) {
    const int n = table_.rowCount();
    // The key is stored before the early return, so a list of one row also turns its order over at
    // each title click.
    table_.setSortKey(static_cast<std::int16_t>(column), descending ? 1 : 0);
    if (n < 2 || column < 0 || column >= table_.columnCount()) return;
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 1);
    // The cells are read once; the views stay valid while the rows stand still.
    std::vector<QStringView> cells(static_cast<size_t>(n));
    // A single cell with any other character sends the whole column to the collator, so one sort
    // never mixes two orders.
    bool stamps = true;
    for (int r = 1; r <= n; ++r) {
        cells[static_cast<size_t>(r - 1)] = table_.row(r)->cellView(column);
        stamps = stamps && isFixedWidthStamp(cells[static_cast<size_t>(r - 1)]);
    }
    auto cellOf = [&cells](int r) { return cells[static_cast<size_t>(r - 1)]; };
    if (stamps) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = Table::compareText(cellOf(a), cellOf(b));
            // Descending turns the comparison round instead of reversing the result, so equal
            // cells keep their order both ways.
            return descending ? c > 0 : c < 0;
        });
    } else {
        QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Each row's key is built once, which makes the many comparisons of the sort cheap; row r
        // has its key at r - 1.
        std::vector<QCollatorSortKey> keys;
        keys.reserve(static_cast<size_t>(n));
        for (int r = 1; r <= n; ++r) keys.push_back(collator.sortKey(cellOf(r).toString()));
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = keys[static_cast<size_t>(a - 1)].compare(keys[static_cast<size_t>(b - 1)]);
            return descending ? c > 0 : c < 0;
        });
    }
    table_.reorderRows(order);
}

void ListControl::titleClicked(int column) {
    if (table_.rowCount() == 0) return;
    // A stored order of 0 is ascending, so this click sorts descending, and the next one
    // ascending. The stored column is not looked at: a click on another title turns the order over
    // too.
    sortOnce(column, table_.sortOrder() == 0);
    LVBaseModule::FitColumn(table_, column + 1);
}
