/*
 * Completes an import list row from its mail's header text: the shared header routine fills the
 * mail columns, then the row gets its picture and is left unselected.
 */
#include "maillib/import/import_row.h"

#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "maillib/regist/mail_header_info.h"
#include "maillib/rows/row_icons.h"

namespace ImportRow {

namespace {
constexpr int kPlainTextIcon = 0;
}

void MailColumnsSet(Table& list, int row, const QString& headerText) {
    QString newId;
    MailModule::MailHeaderInfoSet(MailBoxes::kImportList, list, row, headerText, QString(), newId);
    LVBaseModule::SetRowIcon(list, row, kPlainTextIcon, -1);
    list.setSelected(row, false);
}

}  // namespace ImportRow
