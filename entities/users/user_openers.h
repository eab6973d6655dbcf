// Opening the user and group dialogs for a list command, a user row or the
// correspondent of a stored mail, and the small routines the dialogs share
// to pick a mail client and a new id.
#pragma once

#include "entities/users/mail_user_info.h"
#include "entities/users/user_form.h"

#include <QString>

class Table;

// Where the dialogs show: the windows install one; until then nothing is
// shown and every dialog reports 0 (cancelled).
class UserFormHost {
public:
    virtual ~UserFormHost() = default;
    virtual UserFormLinks links() = 0;
    // Shows the started form modally until it closes.
    virtual void show(UserForm& form) = 0;
    virtual void beep() = 0;
    // The user (1) or group (4) counts of the settings tree changed.
    virtual void settingCountSet(int kind) = 0;
};

// The group dialog: mode 0 new, 1 change, 2 delete; its saved row or 0.
struct GroupFormProps {
    int mode = 0;
    int UserNo = 0;
    QString UserNicName, UserTreeID, SendTreeID, PostName, PostKind;
};

namespace UserOpeners {

UserFormHost* Host();
// null puts the idle host back.
void SetHost(UserFormHost* host);
// The group dialog's opener; null puts the idle one back (nothing opens, 0).
void SetGroupFormOpener(std::function<int(const GroupFormProps&)> opener);

// command 0 new group, 1 new user, 2 change, 3 delete on the selected row
// of the user table (selectedRow; 0 none).
int UserEditReq(int command, int selectedRow);
int GroupFormOpen(int mode, int row, const QString& postName, const QString& postKind);
int UserFormOpen(int mode, int row, const QString& address, const QString& nickname);
int MailUserFormOpen(const MailUserInfo& info, const Table& table, int row);

// The properties of a user dialog as UserFormOpen and MailUserFormOpen give
// them, without opening it.
UserForm::Props UserFormPropsOf(int mode, int row, const QString& address, const QString& nickname);
UserForm::Props MailUserFormPropsOf(const MailUserInfo& info, const Table& table, int row);

QString MailerNickGet(const QString& nickname, const QString& petName);
void MailerComboSet(UserForm::Combo& combo, const QString& name, const QString& petKind);
int NextIdNumber(const Table& table, int column);
// True while a dialog opened by UserEditReq or MailUserFormOpen is open.
bool Guarded();

}  // namespace UserOpeners
