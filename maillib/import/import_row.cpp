#include "maillib/import/import_row.h"

#include "foundation/tables/table.h"
#include "maillib/rows/row_icons.h"

namespace ImportRow {

namespace {
constexpr int kPlainTextIcon = 0;
}

void MailColumnsSet(Table& list, int row, const QString& headerText) {
    // The mail columns come from registration's header summary,
    // MailModule::MailHeaderInfoSet(kImportBox, list, row, headerText, "", a
    // new id), once the library has it; until then the rows carry their
    // place in the files and their picture.
    Q_UNUSED(headerText);
    LVBaseModule::SetRowIcon(list, row, kPlainTextIcon, -1);
    list.setSelected(row, false);
}

}  // namespace ImportRow
