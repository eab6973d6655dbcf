// The user dialogs' host as the station lends it: the mailbox window's folders
// and chooser, its sounds, the viewer, the address-book entry and the
// re-owning of a deleted user's mails; and the group dialog.
#pragma once

#include "entities/users/user_form_port.h"

#include <functional>
#include <memory>

class UserDialogHost;
struct GroupFormProps;
class Table;

// userDelete: deleting a user gives its mails their owners now (the mailbox
// window's part).
std::unique_ptr<UserDialogHost> MakeStationUserDialogHost(std::function<void(const QString& userId)> userDelete);
// The group dialog the openers show; its saved row, 0 when cancelled.
int StationGroupFormOpen(const GroupFormProps& props);
// The address-book entry dialog for a row of a table in address-book layout.
int StationAddressFormOpen(const Table& table, int row, int mode);
// The friend-book and CSV address-book imports, shown until they close.
void StationFriendBookImport();
void StationCsvAddressImport();

// The user dialog as the address book and the groups open it: the openers'.
class StationUserForms : public UserFormPort {
public:
    int UserFormOpen(int mode, int row, const QString& address, const QString& nickname) override;
};
