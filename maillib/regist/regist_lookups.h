// Where registration stores a mail, and what it asks of the account table
// beyond the row helpers.
#pragma once

#include <QString>

class Table;

namespace RegistLookup {

// Where a mail lies in a box: the box folder + name, with ".lzh" in the
// packed box 4.
QString StoredMailPath(int box, const QString& name);
// Where a mail's file lies in its box now: StoredMailPath, except in 削除,
// which keeps a packed mail deleted there as its archive when no plain
// file of the name is there.
QString MailFileInBox(int box, const QString& name);

// The account id of an account-table row.
QString AccountIdOf(int accountRow);
// The address of the master account whose domain matches domain; "" when none.
QString MasterAddressOfDomain(const QString& domain);

}  // namespace RegistLookup
