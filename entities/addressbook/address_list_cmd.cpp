/*
 * Carries out the commands of the address-book list, which is a copy of the book and has to be
 * brought up to date after an entry is changed. A change goes through the entry dialog and then
 * copies the saved book row back into the list. The other commands pass on to the user form or to
 * callbacks, and a callback that is not set makes its command do nothing.
 */
#include "entities/addressbook/address_list_cmd.h"

#include "entities/users/user_form_port.h"
#include "foundation/tables/image_list.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"

namespace {

// "POST" for an entry whose address a user row has, else "TEXT".
void AddressListIcon(Table& list, int row) {
    const Table* users = TableList(MailBoxes::kUsers);
    const bool user =
        users != nullptr && LVBaseModule::FindRow(*users, UserRow::kUserName, list.cell(row, AddressRow::kUserName), 0) > 0;
    const QString key = user ? QStringLiteral("POST") : QStringLiteral("TEXT");
    // Without an image list the row gets index 0.
    const int large = list.largeImageList() != nullptr ? list.largeImageList()->indexOfKey(key) : 0;
    const int small = list.smallImageList() != nullptr ? list.smallImageList()->indexOfKey(key) : 0;
    list.setRowImages(row, large, small);
}

}  // namespace

void AddressListCmd(Table& list, int selectedRow, AddressListCommand command, const AddressListLinks& links) {
    // Guards the commands that work on one row; a selection of 0 or past the end fails it.
    const bool onRow = list.rowCount() > 0 && selectedRow >= 1 && selectedRow <= list.rowCount();
    switch (command) {
    case AddressListCommand::kChange: {
        const Table* book = TableList(MailBoxes::kAddressBook);
        if (!onRow || book == nullptr || !links.openChange) return;
        // The dialog is given a row of the list but returns a row of the book.
        const int saved = links.openChange(list, selectedRow);
        if (saved < 1) return;
        int shown = selectedRow;
        // A book row past the end of the list is an entry just added: with 12 rows shown, saved
        // row 13 is copied in as a new row. A lower number refreshes the selected row in place.
        if (saved > list.rowCount()) {
            shown = LVModule::CopyRow(list, *book, saved, -1, -1);
        } else {
            LVModule::RowReplace(list, selectedRow, *book, saved);
        }
        // Chosen again because the address, and with it the matching user, may have changed.
        if (shown > 0) AddressListIcon(list, shown);
        return;
    }
    case AddressListCommand::kDelete:
        if (list.rowCount() > 0 && links.deleteSelected) links.deleteSelected();
        return;
    case AddressListCommand::kUserEdit: {
        const Table* users = TableList(MailBoxes::kUsers);
        if (!onRow || users == nullptr) return;
        const QString address = list.cell(selectedRow, AddressRow::kUserName);
        const int userRow = LVBaseModule::FindRow(*users, UserRow::kUserName, address, 0);
        // A known user is opened by row; otherwise the form starts empty except for the entry's
        // address and nickname.
        if (userRow > 0) {
            UserForms().UserFormOpen(1, userRow, {}, {});
        } else {
            UserForms().UserFormOpen(0, 0, address, list.cell(selectedRow, AddressRow::kNickName));
        }
        return;
    }
    case AddressListCommand::kNewMail:
        if (onRow && links.newMail) links.newMail(selectedRow);
        return;
    case AddressListCommand::kColumns:
        if (links.chooseColumns) links.chooseColumns();
        return;
    }
}
