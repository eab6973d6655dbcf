/*
 * Fills one account table from its file, blanks the password cells in memory and then registers
 * the table for lookup.
 */
#include "composer/rules/composer_tables.h"

#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"

namespace ComposerTables {

namespace {

constexpr int kNoIcons = 100;

// The static table outlives every call, so the pointer given to RegisterTable stays valid, and a
// repeated Load refills the same object.
Table& Acounts() {
    static Table table;
    return table;
}

}  // namespace

void Load() {
    Table& acounts = Acounts();
    acounts.clearRows();
    AllDEF::SetTableColumns(TableKinds::kAcount, acounts);
    LVBaseModule::LoadTableFile(acounts, TableFileName(MailBoxes::kAcounts), kNoIcons, 0);
    for (int row = 1; row <= acounts.rowCount(); ++row) acounts.setCell(row, AcountRow::kPassword, QString());
    RegisterTable(MailBoxes::kAcounts, &acounts);
}

}  // namespace ComposerTables
