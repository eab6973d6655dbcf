// The commands of the address-book list in the mailbox window: the list is
// a copy of the address book (shared table 10) that the window shows.
#pragma once

#include <functional>

class Table;

enum class AddressListCommand { kChange, kDelete, kUserEdit, kNewMail, kColumns };

struct AddressListLinks {
    // The entry dialog in change mode for a row of the list (AddressFormOpen);
    // the address-book row saved, 0 when cancelled.
    std::function<int(const Table&, int)> openChange;
    std::function<void()> deleteSelected;  // the settings lists' common delete
    std::function<void(int)> newMail;      // a new mail to the row's address
    std::function<void()> chooseColumns;   // the column chooser, table kind 17
};

// selectedRow is the list's selected row (0 when none).
void AddressListCmd(Table& list, int selectedRow, AddressListCommand command, const AddressListLinks& links);
