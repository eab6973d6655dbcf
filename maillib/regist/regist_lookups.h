// The row helpers registration leans on: which box holds a mail file, the
// account of an address, the standard sender, the pet cells of a row.
#pragma once

#include <QString>

class Table;

namespace RegistLookup {

// Where a mail lies in a box: the box folder + name, with ".lzh" in the
// packed box 4.
QString StoredMailPath(int box, const QString& name);

// The first mail box 0 to 6 whose folder holds the file (name + ".lzh" in the
// packed box 4), else 7.
int MailFolderOf(const QString& fileName);

// The account-table row of the address (names and domains may be patterns);
// 0 when none or when there is no account table.
int AccountRowOf(const QString& address);
QString AccountAddress(int accountRow);
QString AccountIdOf(int accountRow);
// The address of the master account whose domain matches domain; "" when none.
QString MasterAddressOfDomain(const QString& domain);
// The standard account's address, else the placeholder "Normal" at "local".
QString DefaultSenderAddress();

// Cells 7 and 8 of a mail row from the mail's pet part (mailText, else the
// file folderPath + the row's MSID), then the row's picture. True when pet
// data was found.
bool MailPetInfoSet(Table& table, int row, const QString& folderPath, const QString& mailText);

}  // namespace RegistLookup
