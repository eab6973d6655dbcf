// The user dialog as the address book and the groups open it. Until the
// user dialog is built the port opens nothing and answers 0 (cancelled).
#pragma once

#include <QString>

class UserFormPort {
public:
    virtual ~UserFormPort() = default;
    // Opens the user dialog in mode (0 new, 1 update, 2 delete) for a row
    // of the user table, or with row 0 for a new user with the friend's
    // address and nickname. The user row saved; 0 when cancelled.
    virtual int UserFormOpen(int mode, int row, const QString& address, const QString& nickname);
};

UserFormPort& UserForms();
// null puts the stand-in back.
void InstallUserForms(UserFormPort* port);
