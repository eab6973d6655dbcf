/*
 * Finds address-book entries by address and carries a changed entry over to the user rows that had
 * its address. Rows are numbered from 1, so 0 can mean not found.
 */
#include "entities/addressbook/address_book_rows.h"

#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"

#include <QVariantList>

namespace AddressBookRows {

int Find(const Table& book, const QString& address) {
    return LVBaseModule::FindRowMulti(book, 0, {AddressRow::kUserName, address});
}

void UsersFollow(const QString& former, const QString& address, const QString& nickname,
                 const std::array<QString, 3>& folders) {
    Table* users = TableList(MailBoxes::kUsers);
    // An empty former address would match each user row without an address and overwrite it.
    if (users == nullptr || former.isEmpty()) return;
    for (int row = 1; row <= users->rowCount(); ++row) {
        // Compares exactly, letter case included, unlike Find.
        if (users->cell(row, UserRow::kUserName) != former) continue;
        users->setCell(row, UserRow::kUserName, address);
        users->setCell(row, UserRow::kNickName, nickname);
        users->setCell(row, UserRow::kRecvTreeId, folders[0]);
        users->setCell(row, UserRow::kSendTreeId, folders[1]);
        users->setCell(row, UserRow::kUserTreeId, folders[2]);
        // Marks the table as unsaved; writing the file is left to the caller, as AddressForm::Save
        // does.
        TableChangedFlags[MailBoxes::kUsers] = -1;
    }
}

}  // namespace AddressBookRows
