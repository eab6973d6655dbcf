// Addresses of account and user rows: the standard account's sender address,
// the address of an account or user row, a user's account, and the account
// of an address. They work on the shared tables (accounts 7, users 8).
#pragma once

#include <QString>

class Table;

namespace LVBaseModule {

// The address of the standard account (MainOptions::Current().standardAccount); the
// placeholder "Normal@local" when the account table is empty or has no such
// account.
QString DefaultSenderAddress();

}  // namespace LVBaseModule

namespace LVModule {

// Cell 0, "@" and cell 3 of the row (cell 0 alone when cell 3 is empty);
// DefaultSenderAddress for row 0 or a table without rows.
QString RowAddressGet(const Table& table, int row);
// RowAddressGet on the account table.
QString AcountAddressGet(int row);
// The account id of a user row; the master's id for a child account.
QString UserAcountIDGet(int userRow);
// The account-table row of an address (wildcards in the table count, a
// "*" or "?" in the address is taken as itself), from startRow on; 0 when none.
int AcountRowFind(const QString& address, int startRow);
// The display address of a user row: mode 1 the friend's name and address,
// any other mode the own address alone.
QString UserAddressGet(int row, int mode, int quoteFlag);

}  // namespace LVModule
