#include "maillib/regist/regist_lookups.h"

#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "maillib/regist/mail_row_columns.h"
#include "maillib/rows/row_addresses.h"

namespace RegistLookup {

namespace {

constexpr int kAccountDomain = 3;
constexpr int kAccountMaster = 8;
constexpr int kAccountId = 9;
const QString kMasterMark = QStringLiteral("0000");

}  // namespace

QString StoredMailPath(int box, const QString& name) {
    return MailBoxPath(box) + name + (box == MailBoxNo::kPacked ? QStringLiteral(".lzh") : QString());
}

QString AccountIdOf(int accountRow) {
    const Table* accounts = TableList(MailBoxNo::kAccounts);
    return accounts ? accounts->cell(accountRow, kAccountId) : QString();
}

QString MasterAddressOfDomain(const QString& domain) {
    const Table* accounts = TableList(MailBoxNo::kAccounts);
    if (!accounts || domain.isEmpty()) return {};
    const int row =
        LVBaseModule::FindRowMulti(*accounts, 1, {kAccountDomain, domain, kAccountMaster, kMasterMark});
    return row > 0 ? LVModule::AcountAddressGet(row) : QString();
}

}  // namespace RegistLookup
