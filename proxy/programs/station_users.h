// The user dialogs' host as the station lends it: the mailbox window's folders
// and chooser, its sounds, the viewer and the re-owning of a deleted user's mails.
#pragma once

#include <memory>

class UserDialogHost;

std::unique_ptr<UserDialogHost> MakeStationUserDialogHost();
