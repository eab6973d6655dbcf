// Look-ups and updates of the address book (shared table 10) that its
// dialog, the imports and the list commands share.
#pragma once

#include <QString>

#include <array>

class Table;

namespace AddressBookRows {

// The row whose address is the given one, without regard to case; "*",
// "?", "#" and "[" are legal in a local part and count as themselves. 0
// when none.
int Find(const Table& book, const QString& address);

// Every user row whose address is exactly former takes the address, the
// nickname and the three folders (receive, send, display); the user table
// is marked changed when one did.
void UsersFollow(const QString& former, const QString& address, const QString& nickname,
                 const std::array<QString, 3>& folders);

}  // namespace AddressBookRows
