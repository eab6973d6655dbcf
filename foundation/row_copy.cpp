/*
 * Copies rows between tables: cell 0 as the item text, the further cells, and the row's images.
 * CopyRow inserts a new row and fills it, RowCopyAll repeats that at the end of the destination,
 * and RowReplace overwrites a row in place. Rows count from 1, so 0 from CopyRow means that
 * nothing was copied.
 */
#include "foundation/row_copy.h"

#include "foundation/table.h"
#include "foundation/table_busy.h"

namespace {

void copyCells(Table& dest, int destRow, const Table& src, int srcRow) {
    // The destination's column count sets the range: with 3 columns, cells 1 and 2 are copied.
    for (int c = 1; c < dest.columnCount(); ++c) dest.setCell(destRow, c, src.cell(srcRow, c));
    dest.setRowImages(destRow, src.largeImage(srcRow), src.smallImage(srcRow));
}

}  // namespace

namespace LVModule {

int CopyRow(Table& destTable, const Table& srcTable, int srcRow, int lockFlag, int atIndex) {
    TableBusyGuard busy(lockFlag == -1);
    if (srcRow < 1 || srcRow > srcTable.rowCount()) return 0;
    // The item text is the source's cell 0 even where the source has no columns.
    const TableRow* source = srcTable.row(srcRow);
    const QString item = source->cellView(0).toString();
    const int at = atIndex == -1 ? destTable.rowCount() + 1 : atIndex;
    const int row = destTable.insertRow(at, item);
    if (row == 0) return 0;
    copyCells(destTable, row, srcTable, srcRow);
    return row;
}

void RowCopyAll(Table& destTable, const Table& srcTable) {
    TableBusyGuard busy;
    // The 0 leaves CopyRow's own guard off, as the one above spans the whole loop.
    for (int row = 1; row <= srcTable.rowCount(); ++row) CopyRow(destTable, srcTable, row, 0, -1);
}

void RowReplace(Table& destTable, int destRow, const Table& srcTable, int srcRow) {
    TableBusyGuard busy;
    if (destRow < 1 || destRow > destTable.rowCount() || srcRow < 1 || srcRow > srcTable.rowCount())
        return;
    const TableRow* source = srcTable.row(srcRow);
    destTable.setCell(destRow, 0, source->cellView(0).toString());
    copyCells(destTable, destRow, srcTable, srcRow);
}

}  // namespace LVModule
