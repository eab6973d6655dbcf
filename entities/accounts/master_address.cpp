/*
 * Maps a recipient-style address list to one sender address by looking up the first address in the
 * account table and, for a child account, going on to its master's row. The display name comes
 * from the list element, and the address from the account row.
 */
#include "entities/accounts/master_address.h"

#include "foundation/channel/qor_module.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"
#include "maillib/rows/row_addresses.h"

namespace MailModule {

QString MasterAddressGet(const QString& address, const QString& separator) {
    QString element, members;
    AllDEF::AddressListNext(address, element, members, separator.isEmpty() ? QStringLiteral(",") : separator);
    const QString bare = AllDEF::MailAddressGet(element, -1);
    const Table* acounts = TableList(MailBoxes::kAcounts);
    int row = bare.isEmpty() || !acounts ? 0 : LVModule::AcountRowFind(bare, 1);
    // An empty address, no account table and an address of no account all end here with the
    // default sender.
    if (row == 0) return LVBaseModule::DefaultSenderAddress();

    const QString master = acounts->cell(row, AcountRow::kMaster);
    if (QOR_Module::LeadingNumber(master) != 0) {
        // When no row has the master's id, the child's own row stays in use.
        const int masterRow = LVBaseModule::FindRow(*acounts, AcountRow::kAcountId, master, 0);
        if (masterRow > 0) row = masterRow;
    }
    // A catch-all account ("*@family.jp") sends with the address itself.
    QString sender = LVModule::RowAddressGet(*acounts, row);
    // Tested after the step to the master, so a child under a catch-all master sends with its own
    // bare address, not the pattern.
    if (AllDEF::WildCardChk(sender) == -1) sender = bare;
    return AllDEF::MailAddressFormat(AllDEF::AddressNameGet(element), sender, -1);
}

}  // namespace MailModule
