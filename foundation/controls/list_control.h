// A list as the windows use it, over a Table that holds its rows: the current
// row, the row a command acts on and a sort once on one column in the order
// a Japanese reader expects.
// Windowless; TableModel shows the table in Qt views.
#pragma once

#include "foundation/tables/table.h"

class ListControl {
public:
    explicit ListControl(Table& table) : table_(table) {}

    Table& table() { return table_; }
    const Table& table() const { return table_; }

    // The row a window makes current (the table's mark, Table::currentRow)
    // shows highlighted and in sight: unless it is selected already (one of
    // a multiple selection), it becomes the only selected row. A row the
    // user picked in a view comes with the view's own selection: highlight
    // false leaves the selection alone.
    void setCurrentRow(int row, bool highlight = true);
    // The row a command on one row acts on: the current row when it is
    // highlighted, else the first highlighted row; 0 when none is. A row
    // nobody sees highlighted is never acted on.
    int pickedRow() const;

    void clearSelection();

    // Sorts the rows once on cell `column` (locale order, letter case
    // ignored, equal keys keep their order). The table remembers the column
    // and order but does not keep itself sorted.
    void sortOnce(int column, bool descending);
    // A click on the title of cell `column`: sorts once by it with the order
    // turned over and fits the column's width; an empty list keeps its order
    // and widths.
    void titleClicked(int column);

private:
    Table& table_;
};
