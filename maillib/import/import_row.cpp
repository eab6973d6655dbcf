#include "maillib/import/import_row.h"

#include "foundation/tables/row_icon_hook.h"
#include "foundation/tables/table.h"

namespace ImportRow {

namespace {
constexpr int kPlainTextIcon = 0;
}

void MailColumnsSet(Table& list, int row, const QString& headerText) {
    // The header summary of registration fills the mail columns here.
    Q_UNUSED(headerText);
    if (RowIconSetter setIcon = InstalledRowIconSetter()) setIcon(list, row, kPlainTextIcon, -1);
    list.setSelected(row, false);
}

}  // namespace ImportRow
