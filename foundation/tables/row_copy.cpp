#include "foundation/tables/row_copy.h"

#include "foundation/tables/table.h"
#include "foundation/tables/table_busy.h"

namespace {

// Copies from a copy of the source row: the destination may be the source
// table itself, where an insert moves the source row.
void copyCells(Table& dest, int destRow, const TableRow& source, int sourceColumns) {
    for (int c = 1; c < dest.columnCount(); ++c)
        dest.setCell(destRow, c, c < sourceColumns ? source.cellView(c).toString() : QString());
    dest.setRowImages(destRow, source.largeImage, source.smallImage);
}

}  // namespace

namespace LVModule {

int CopyRow(Table& destTable, const Table& srcTable, int srcRow, int lockFlag, int atIndex) {
    TableBusyGuard busy(lockFlag == -1);
    if (srcRow < 1 || srcRow > srcTable.rowCount()) return 0;
    const TableRow source = *srcTable.row(srcRow);
    // The item text is the source's cell 0 even where the source has no columns.
    const int at = atIndex == -1 ? destTable.rowCount() + 1 : atIndex;
    const int row = destTable.insertRow(at, source.cellView(0).toString());
    if (row == 0) return 0;
    copyCells(destTable, row, source, srcTable.columnCount());
    return row;
}

void RowCopyAll(Table& destTable, const Table& srcTable) {
    TableBusyGuard busy;
    // The count is taken once: copying a table into itself doubles it.
    const int count = srcTable.rowCount();
    for (int row = 1; row <= count; ++row) CopyRow(destTable, srcTable, row, 0, -1);
}

void RowReplace(Table& destTable, int destRow, const Table& srcTable, int srcRow) {
    TableBusyGuard busy;
    if (destRow < 1 || destRow > destTable.rowCount() || srcRow < 1 || srcRow > srcTable.rowCount())
        return;
    const TableRow source = *srcTable.row(srcRow);
    destTable.setCell(destRow, 0, source.cellView(0).toString());
    copyCells(destTable, destRow, source, srcTable.columnCount());
}

}  // namespace LVModule
