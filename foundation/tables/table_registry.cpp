/*
 * Holds one slot per box number for a table, its pending load and its changed flag, and builds the
 * box's paths. RegisterTable fills a slot, the first TableList call runs the load, and
 * LoadedTableList and RegisteredTable look at the slot without running it.
 */
#include "foundation/tables/table_registry.h"

#include "foundation/tables/table_loads.h"

#include "foundation/files/program_folder.h"
#include "foundation/tables/table_busy.h"
#include "foundation/tables/table_texts.h"

std::int16_t TableChangedFlags[kMailBoxCount] = {};

void TableRunFlagsClear() {
    for (std::int16_t& f : TableChangedFlags) f = 0;
    TableBusyFlag = 0;
}

namespace {
Table* g_tables[kMailBoxCount] = {};
std::function<void(Table&)> g_loads[kMailBoxCount];

bool validBox(int box) { return box >= 0 && box < kMailBoxCount; }
}  // namespace

QString MailBoxPath(int box) {
    if (!validBox(box)) return QString();
    return ProgramFolder() + QString::fromUtf16(TableTexts::kMailBoxFolders[box]);
}

QString TableFileName(int box) {
    if (!validBox(box)) return QString();
    return MailBoxPath(box) + QString::fromUtf16(TableTexts::kTableFileNames[box]);
}

Table* TableList(int box) {
    if (!validBox(box)) return nullptr;
    if (g_loads[box]) {
        // Taken out first: whatever the load asks of the registry sees the
        // table as loaded.
        const std::function<void(Table&)> load = std::move(g_loads[box]);
        // A moved-from std::function has no specified content, so the slot is emptied outright;
        // otherwise the load could run again.
        g_loads[box] = nullptr;
        if (g_tables[box]) load(*g_tables[box]);
    }
    return g_tables[box];
}

// Null both for a pending load and for an empty slot.
Table* LoadedTableList(int box) { return validBox(box) && !g_loads[box] ? g_tables[box] : nullptr; }

const Table* RegisteredTable(int box) { return validBox(box) ? g_tables[box] : nullptr; }

void RegisterTable(int box, Table* table) { RegisterTable(box, table, nullptr); }

void RegisterTable(int box, Table* table, std::function<void(Table&)> load) {
    if (!validBox(box)) return;
    g_tables[box] = table;
    // Registering again drops a load still pending, without running it.
    g_loads[box] = table ? std::move(load) : nullptr;
}
