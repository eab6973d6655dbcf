// A list as the windows use it, over a Table that holds its rows: the current
// row, the icon key of a row, a sort once on one column in the order a
// Japanese reader expects, and headers shown or hidden (width 0) and ordered
// by display position. Windowless; TableModel shows the table in Qt views.
#pragma once

#include "foundation/tables/table.h"

#include <QList>
#include <QString>

#include <vector>

class ListControl {
public:
    explicit ListControl(Table& table) : table_(table) {}

    Table& table() { return table_; }
    const Table& table() const { return table_; }

    // Replaces every row in one go: views reset once, however many rows come.
    void fill(std::vector<TableRow>&& rows);

    // The row with the focus, 0 for none; follows its row through a sort.
    int currentRow() const;
    // The row a window makes current shows highlighted and in sight: unless
    // it is selected already (one of a multiple selection), it becomes the
    // only selected row. A row the user picked in a view comes with the
    // view's own selection: highlight false leaves the selection alone.
    void setCurrentRow(int row, bool highlight = true);

    QList<int> selectedRows() const;
    void selectOnly(int row);
    void clearSelection();

    // The key of the row's small picture in the table's picture list, "" for none.
    QString iconKey(int row) const;

    // Sorts the rows once on cell `column` (locale order, letter case
    // ignored, equal keys keep their order). The table remembers the column
    // and order but does not keep itself sorted.
    void sortOnce(int column, bool descending);
    // A click on the title of cell `column`: sorts once by it with the order
    // turned over and fits the column's width; an empty list keeps its order
    // and widths.
    void titleClicked(int column);

    // Header h describes cell h - 1. A hidden column has width 0; showing it
    // again gives it `width` twips.
    bool isColumnShown(int header) const { return table_.columnWidth(header) > 0; }
    void setColumnShown(int header, bool shown, double width = Table::kDefaultColumnWidth);
    // The headers in the order they show, left to right (equal positions in
    // header order).
    QList<int> displayOrder() const;
    // Gives the listed headers positions 1, 2, ... in that order; headers not
    // listed follow in their present order.
    void setDisplayOrder(const QList<int>& headers);

private:
    Table& table_;
    int currentRow_ = 0;
};
