// The commands of the mailbox window's user, group and address-book lists:
// a member's mail client, the address-book entry, a new mail, new users and
// groups, changes, the multi-row delete and moves into user-tree folders.
// What belongs to windows and to the rest of the window comes in as links;
// an empty link does nothing.
#pragma once

#include <QString>

#include <functional>

class Table;

struct UserListLinks {
    // MsgVerbSkip(text, allMode, verb, alignment 1, no time-out): 5 all,
    // 6 this one, 3 skip, 2 or -1 stop. Empty: 2.
    std::function<int(const QString& text, int allMode, const QString& verb)> askVerb;
    std::function<void()> beep;
    // MailerExec on a row of the mail-client table.
    std::function<void(int mailerRow)> mailerExec;
    // AddressFormOpen(address book, row, mode 3).
    std::function<void(int bookRow)> addressFormOpen;
    // MailMakeReq(1, from, to, cc, option).
    std::function<void(const QString& from, const QString& to, const QString& option)> mailMakeReq;
    // UserEditReq(command, user-table row): the user row saved, 0 cancelled.
    std::function<int(int command, int userRow)> userEditReq;
    // The folder chooser in mode 15 from the shown node: the key, "" cancelled.
    std::function<QString()> chooseUserFolder;
    // Files the selected rows into the user-tree folder of the key.
    std::function<void(const QString& key)> userFolderIdou;
    std::function<void()> columnChooser;
    // The hourglass on and the list hidden (true), and back.
    std::function<void(bool busy)> busy;
    std::function<void(int kind)> settingCountSet;
    // SetNodeCount on the shown node from the list's row count; none for
    // the sub list, whose rows the node does not count.
    std::function<void()> nodeCountSet;
    // The user's node under ユーザー別: op 1 add, 0 retitle (by user row), 2 remove (by id).
    std::function<void(int op, int userRow, const QString& userId)> userNodeSet;
    // Whether the user of a user-table row belongs to the list: to the main
    // list when filed in the shown node's folder or below it, to the sub
    // list when it is a user of the account the sub list shows.
    std::function<bool(int userRow)> inShownList;
    // UserChangeApply(list, 7, userId, on).
    std::function<void(const QString& userId)> userChangeApply;
    std::function<void()> saveDirtyTables;
    // UserDelMailReset: removes the user row and re-identifies its mails.
    std::function<void(const QString& userId)> userDelete;
};

struct UserListScene {
    Table* list = nullptr;  // the main list or the sub list
    int selectedRow = 0;    // its selected row, 0 none
    bool groupNode = false; // the shown node is グループ設定
    UserListLinks links;
};

namespace UserListCmds {

// The entries of the user-list menu, counted over the separators.
enum Command { kMailerStart = 0, kAddressBook = 1, kMailWrite = 2, kGroupNew = 4, kUserNew = 5, kEdit = 6,
               kDelete = 7, kMove = 9, kColumns = 11 };
enum DeleteTable { kUsersTable = 8, kAddressTable = 10 };

void UserListCmd(UserListScene& scene, int command);
// Deletes the selected rows of a user list (table 8) or of the address-book
// list (table 10) after a question each; true when something was deleted.
bool ListRowDelete(UserListScene& scene, int table);

// The recipient and sender a new mail to a row gets: a user list's row
// (userList) or an address-book row.
struct NewMailFields {
    QString from, to, option;
};
NewMailFields UserRowMail(const Table& list, int row, bool userList);
NewMailFields AddressRowMail(const Table& list, int row);

}  // namespace UserListCmds
