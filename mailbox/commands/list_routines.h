// Which list's routine runs a list-menu command, and with which index: the
// mail, memo and save-folder lists, the external mailboxes, the settings
// lists and the address book each get the index their menu gave the entry;
// the held list's commands run under the work lock; the column chooser, one
// entry of every list menu, reaches the routine of the shown list. The
// routines themselves are the window's to lend.
#pragma once

#include "entities/addressbook/address_list_cmd.h"
#include "mailbox/menus/list_menus.h"

#include <functional>
#include <optional>

struct ListRoutineCalls {
    // NodeKinds of the shown node.
    std::function<int()> openNodeKind;
    // The mail, memo and save-folder lists' routines, and the external
    // mailboxes' on the shown kind, with the entry's index.
    std::function<void(int index)> mailList;
    std::function<void(int index)> memoList;
    std::function<void(int index)> saveList;
    std::function<void(int index)> outMailList;
    std::function<void(int index)> acountList;
    std::function<void(int index)> mailerList;
    // userCommand: the user list's routine (UserListCmds), -1 when the entry
    // is none of them; subList: the users of the shown account, not the main list.
    std::function<void(int userCommand, int index, bool subList)> userList;
    std::function<void(std::optional<AddressListCommand> command, int index)> addressList;
    // The held list's command by its index; none: the held entries do nothing.
    std::function<void(int index)> heldList;
    // The work lock the held list's commands run under; a refusal drops them.
    std::function<bool()> lockTake;
    std::function<void()> lockFree;
    // The column chooser of a list kind (OutSetForm: 10 users, 17 address book).
    std::function<void(int listKind)> columnsOpen;
};

class ListRoutines {
public:
    ListRoutines(const ListMenus& menus, ListRoutineCalls calls) : menus_(menus), calls_(std::move(calls)) {}

    // A command with the index its menu gave it, as the routing runs it;
    // subList: a user command acting on the sub list.
    void Run(ListCommand command, bool subList = false);
    // The routine of the command's list with that index.
    void RoutineRun(ListCommand command, int index, bool subList = false);

    // The user list's routine of a command; -1 for none of its commands.
    static int UserCommandOf(ListCommand command);
    static std::optional<AddressListCommand> AddressCommandOf(ListCommand command);
    static bool IsUserCommand(ListCommand command);
    static bool IsHeldCommand(ListCommand command);
    // The command family whose routine opens the column chooser of a list
    // of nodeKind; None for a kind without one.
    static ListCommand ColumnsFamily(int nodeKind);

private:
    void columns();
    void held(ListCommand command);

    const ListMenus& menus_;
    ListRoutineCalls calls_;
};
