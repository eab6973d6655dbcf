/*
 * Turns rows of the account and user tables into mail addresses and finds account rows by address.
 * Account addresses are put together by addressOf, with the default sender standing in when no row
 * is known. Row number 0 means not found, so the result of a failed search can be passed to
 * RowAddressGet or AcountAddressGet and yields that default. The tables are fetched anew in each
 * call that needs them, and a missing one has its own fallback.
 */
#include "maillib/rows/row_addresses.h"

#include "foundation/channel/qor_module.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"
#include "maillib/companions/main_options.h"

namespace {

QString addressOf(const Table& table, int row) {
    const QString user = LVBaseModule::GetCell(table, row, AcountRow::kUserName);
    const QString domain = LVBaseModule::GetCell(table, row, AcountRow::kDomain);
    // Without a domain the user cell stands alone, with no trailing "@".
    return domain.isEmpty() ? user : user + QLatin1Char('@') + domain;
}

}  // namespace

namespace LVBaseModule {

QString DefaultSenderAddress() {
    if (const Table* acounts = TableList(MailBoxes::kAcounts); acounts && acounts->rowCount() > 0) {
        const int row = FindRow(*acounts, AcountRow::kAcountId, MainOptions::Current().standardAccount, 0);
        if (row > 0) return addressOf(*acounts, row);
    }
    // Reached without an account table, with an empty one, or when the standard account is not in
    // it.
    return QStringLiteral("Normal") + QLatin1Char('@') + QStringLiteral("local");
}

}  // namespace LVBaseModule

namespace LVModule {

QString RowAddressGet(const Table& table, int row) {
    if (row == 0 || table.rowCount() == 0) return LVBaseModule::DefaultSenderAddress();
    return addressOf(table, row);
}

QString AcountAddressGet(int row) {
    const Table* acounts = TableList(MailBoxes::kAcounts);
    if (!acounts) return LVBaseModule::DefaultSenderAddress();
    return RowAddressGet(*acounts, row);
}

QString UserAcountIDGet(int userRow) {
    const Table* users = TableList(MailBoxes::kUsers);
    const Table* acounts = TableList(MailBoxes::kAcounts);
    const QString aid = users ? LVBaseModule::GetCell(*users, userRow, UserRow::kAcountId) : QString();
    QString master;
    if (acounts) {
        const int row = LVBaseModule::FindRow(*acounts, AcountRow::kAcountId, aid, 0);
        master = LVBaseModule::GetCell(*acounts, row, AcountRow::kMaster);
    }
    // A master cell of "0000" has the leading number 0, so the user's own account id is returned;
    // a cell of "0003" is returned itself.
    return QOR_Module::LeadingNumber(master) != 0 ? master : aid;
}

int AcountRowFind(const QString& address, int startRow) {
    const Table* acounts = TableList(MailBoxes::kAcounts);
    // Callers read 0 as no match, the same as after a failed search.
    if (!acounts) return 0;
    // The address comes from a mail: only the account's cells may be patterns.
    return LVBaseModule::FindRowMulti(*acounts, 3,
                                      {AcountRow::kUserName, AllDEF::AddressLocalGet(address),
                                       AcountRow::kDomain, AllDEF::AddressDomainGet(address, 0), startRow});
}

QString UserAddressGet(int row, int mode, int quoteFlag) {
    const Table* users = TableList(MailBoxes::kUsers);
    if (!users) return {};
    if (mode == 1)
        return AllDEF::MailAddressFormat(LVBaseModule::GetCell(*users, row, UserRow::kNickName),
                                         LVBaseModule::GetCell(*users, row, UserRow::kUserName), quoteFlag);
    // Any mode other than 1 uses this one cell as both display name and address.
    const QString own = LVBaseModule::GetCell(*users, row, UserRow::kMasterHost);
    return AllDEF::MailAddressFormat(own, own, quoteFlag);
}

}  // namespace LVModule
