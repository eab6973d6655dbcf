// TEMPORARY stand-ins until the housekeeping lands.
#include "proxy/local_servers/awaited_services.h"
#include "foundation/files/base_files.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/truth.h"
namespace ProxyModule {
// Moves a mail between boxes, the file first and its row only when that worked, so a failed move
// returns 0 with both tables unchanged. The row is copied before it is removed and appended to the
// target's table file at once; the source table is only flagged and waits for a save.
int MailBoxIdou(int&, int fromBox, int toBox, int row, int, int) {
    Table* from = TableList(fromBox);
    Table* to = TableList(toBox);
    const QString id = from->cell(row, MailRow::kMessageId);
    if (BaseModule::FileMoveRetry(MailBoxPath(fromBox) + id, MailBoxPath(toBox) + id) != kTrue) return 0;
    const int copy = LVModule::CopyRow(*to, *from, row, -1, -1);
    to->setCell(copy, 23, QString::number(toBox));
    LVModule::AppendTableRow(*to, copy, TableFileName(toBox));
    from->removeRow(row);
    TableChangedFlags[fromBox] = kTrue;
    return kTrue;
}
void MailListSave(int) { LVModule::SaveDirtyTables(-1); }
int MailUserSet(Table&, int, int, int, int) { return 0; }
}  // namespace ProxyModule
