#include "foundation/tables/table_registry.h"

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

Table* TableList(int box) { return validBox(box) ? g_tables[box] : nullptr; }

void RegisterTable(int box, Table* table) {
    if (validBox(box)) g_tables[box] = table;
}
