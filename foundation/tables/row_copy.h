// Copies of rows between tables (the mailbox window's lists are copies of the
// shared tables). They hold the table busy flag while they work.
#pragma once

class Table;

namespace LVModule {

// Adds a copy of srcRow to destTable: at the end when atIndex is -1, else
// inserted at row atIndex. Returns the new row's number, or 0 (bad source row
// or insert position). lockFlag -1 takes the busy flag; any other value leaves
// it alone.
int CopyRow(Table& destTable, const Table& srcTable, int srcRow, int lockFlag, int atIndex);

// Appends a copy of every row of srcTable.
void RowCopyAll(Table& destTable, const Table& srcTable);

// Overwrites destRow with srcRow; out-of-range rows change nothing.
void RowReplace(Table& destTable, int destRow, const Table& srcTable, int srcRow);

}  // namespace LVModule
