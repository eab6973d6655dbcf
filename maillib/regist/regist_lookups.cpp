/*
 * Builds the paths under which mails lie in their boxes and answers account questions from the
 * account table, giving an empty string when that table is not there.
 */
#include "maillib/regist/regist_lookups.h"

#include "foundation/files/base_files.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "maillib/rows/row_addresses.h"

namespace RegistLookup {

namespace {

const QString kMasterMark = QStringLiteral("0000");

}  // namespace

QString StoredMailPath(int box, const QString& name) {
    return MailBoxPath(box) + name + (box == MailBoxes::kPacked ? QStringLiteral(".lzh") : QString());
}

QString MailFileInBox(int box, const QString& name) {
    const QString plain = StoredMailPath(box, name);
    // Only the deleted box has two possible places. When neither file exists the plain path comes
    // back, so a result does not prove that the file is there.
    if (box != MailBoxes::kDeleted || BaseModule::FileExists(plain)) return plain;
    const QString archive = plain + QStringLiteral(".lzh");
    return BaseModule::FileExists(archive) ? archive : plain;
}

QString AccountIdOf(int accountRow) {
    const Table* accounts = TableList(MailBoxes::kAcounts);
    return accounts ? accounts->cell(accountRow, AcountRow::kAcountId) : QString();
}

QString MasterAddressOfDomain(const QString& domain) {
    const Table* accounts = TableList(MailBoxes::kAcounts);
    if (!accounts || domain.isEmpty()) return {};
    const int row =
        LVBaseModule::FindRowMulti(*accounts, 1, {AcountRow::kDomain, domain, AcountRow::kMaster, kMasterMark});
    // Row 0 must not reach AcountAddressGet, which would answer with the default sender address
    // instead of "" for no match.
    return row > 0 ? LVModule::AcountAddressGet(row) : QString();
}

}  // namespace RegistLookup
