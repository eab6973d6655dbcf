// The user dialogs' host as the station lends it: the mailbox window's folders
// and chooser, its sounds, the viewer and the re-owning of a deleted user's mails.
#pragma once

#include "entities/users/user_form_port.h"

#include <memory>

class UserDialogHost;

std::unique_ptr<UserDialogHost> MakeStationUserDialogHost();

// The user dialog as the address book and the groups open it: the openers'.
class StationUserForms : public UserFormPort {
public:
    int UserFormOpen(int mode, int row, const QString& address, const QString& nickname) override;
};
