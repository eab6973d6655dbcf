/*
 * Scans table rows for exact cell values; AccountRow runs that scan on the account table, and
 * AccountCell reads one cell of a row there.
 */
#include "proxy/receive/exact_find.h"

#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"

namespace ExactFind {

int Row(const Table& table, std::initializer_list<std::pair<int, QString>> cells, int startRow) {
    // Rows count from 1. Passing the last hit as startRow continues behind it: 5 begins at row 6,
    // and a negative start counts as 0.
    for (int row = qMax(startRow, 0) + 1; row <= table.rowCount(); ++row) {
        const TableRow* r = table.row(row);
        bool all = true;
        for (const auto& [column, value] : cells) {
            if (r->cellView(column) != value) {
                all = false;
                break;
            }
        }
        if (all) return row;
    }
    return 0;
}

int AccountRow(const QString& accountId) {
    const Table* accounts = TableList(MailBoxes::kAcounts);
    return accounts ? Row(*accounts, {{AcountRow::kAcountId, accountId}}) : 0;
}

QString AccountCell(int row, int column) {
    const Table* accounts = TableList(MailBoxes::kAcounts);
    return accounts ? accounts->cell(row, column) : QString();
}

}  // namespace ExactFind
