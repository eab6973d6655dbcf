/*
 * Reads the hold time from the account table, following one link from a child account to its
 * master.
 */
#include "entities/accounts/pop_before_smtp_hold.h"

#include "foundation/channel/qor_module.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/table.h"

namespace PopBeforeSmtpHold {

int Minutes(const Table& acounts, int row) {
    if (row < 1 || row > acounts.rowCount()) return kDefaultMinutes;
    // Stays on the account's own row when its master id matches no row.
    int source = row;
    const QString master = acounts.cell(row, AcountRow::kMaster);
    if (QOR_Module::LeadingNumber(master) > 0) {
        for (int r = 1; r <= acounts.rowCount(); ++r) {
            if (acounts.cell(r, AcountRow::kAcountId) == master) {
                source = r;
                break;
            }
        }
    }
    const int minutes = QOR_Module::LeadingNumber(acounts.cell(source, AcountRow::kPbsTime));
    // 0, 100 or an empty cell gives 15, while 1 and 99 stand.
    return minutes < 1 || minutes > 99 ? kDefaultMinutes : minutes;
}

}  // namespace PopBeforeSmtpHold
