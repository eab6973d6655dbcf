// Shared tables whose rows load when they are first used: a box nobody opens
// costs nothing at the start. TableList (table_registry.h) runs a table's
// load the first time it hands the table out.
#pragma once

#include <functional>

class Table;

// Registers the table under its MailBox number with the load that fills it.
void RegisterTable(int box, Table* table, std::function<void(Table&)> load);
// The table only when it holds its rows already (no load pending): for
// callers that must not pay for a load, such as counts with a cheaper source.
Table* LoadedTableList(int box);
// The table as registered, its load left pending: its columns are set, its
// rows may not be there yet.
const Table* RegisteredTable(int box);
