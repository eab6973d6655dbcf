// What the user, group and address-book lists' commands work on, made for
// each command from the mailbox window as it stands: the list (the main list
// or the users of the shown account), its selected row, whether グループ設定
// is shown, and the commands' links. The links into the store, the tables
// and the tree are made here; the window lends its dialogs, its pointer and
// its handle.
#pragma once

#include "mailbox/usercmds/user_change_apply.h"
#include "mailbox/usercmds/user_list_cmd.h"

#include <QString>

#include <functional>

class MailboxFolderTree;
class NodeLists;
class Table;
class TreeForm;

struct UserSceneCalls {
    // The verb question of the multi-row commands and the yes/no question of
    // a user change (see UserListLinks and UserChangeLinks).
    std::function<int(const QString& text, int allMode, const QString& verb)> askVerb;
    std::function<int(const QString& text)> askYesNo;
    std::function<void()> beep;
    std::function<quint64()> windowHandle;
    // The hourglass on and the main list's drawing off (true), and back.
    std::function<void(bool busy)> busy;
    std::function<void(bool enabled)> windowEnable;
    // The ｱｶｳﾝﾄID whose users the sub list shows.
    std::function<QString()> subListAcount;
};

class UserListScenes {
public:
    UserListScenes(MailboxFolderTree& folders, Table& shown, Table& subList, NodeLists& lists, TreeForm& form,
                   UserSceneCalls calls)
        : folders_(folders), shown_(shown), subList_(subList), lists_(lists), form_(form), calls_(std::move(calls)) {}

    // sub: the users of the shown account rather than the main list.
    UserListScene Make(bool sub) const;
    // What applying a user's change to the mails asks of the window.
    UserChangeLinks ChangeLinks() const;

private:
    MailboxFolderTree& folders_;
    Table& shown_;
    Table& subList_;
    NodeLists& lists_;
    TreeForm& form_;
    UserSceneCalls calls_;
};
