/*
 * Sends a list-menu command to the callback of the list that owns it. Run is the entry: the column
 * chooser and the held commands branch off first, and the rest go to RoutineRun with the index the
 * menus give. RoutineRun picks the callback by the range of enumerators the command falls in, so
 * the order of ListCommand is part of the logic here. A command whose callback is unset does
 * nothing.
 */
#include "mailbox/commands/list_routines.h"

#include "mailbox/routing/list_routing.h"
#include "mailbox/usercmds/user_list_cmd.h"
#include "store/tree/node_keys.h"

#include <utility>

namespace {

// The user and address-book lists' column choosers.
constexpr int kUserColumns = 10;
constexpr int kAddressColumns = 17;

// Both ends count. The test relies on the commands of one family standing together in ListCommand:
// an entry added between first and last joins that family with no change here.
bool CommandWithin(ListCommand command, ListCommand first, ListCommand last) {
    return int(command) >= int(first) && int(command) <= int(last);
}

template <typename F, typename... Args>
void CallIfSet(const F& call, Args&&... args) {
    if (call) call(std::forward<Args>(args)...);
}

}  // namespace

bool ListRoutines::IsUserCommand(ListCommand command) {
    return CommandWithin(command, ListCommand::UserMailerStart, ListCommand::UserMove);
}

bool ListRoutines::IsHeldCommand(ListCommand command) {
    return CommandWithin(command, ListCommand::HeldKeep, ListCommand::HeldRegistCheck);
}

void ListRoutines::Run(ListCommand command, bool subList) {
    if (command == ListCommand::Columns) return columns();
    if (IsHeldCommand(command)) return held(command);
    RoutineRun(command, menus_.MenuIndex(command), subList && IsUserCommand(command));
}

void ListRoutines::RoutineRun(ListCommand command, int index, bool subList) {
    using C = ListCommand;
    if (CommandWithin(command, C::MailOpen, C::MailFont)) {
        CallIfSet(calls_.mailList, index);
    } else if (CommandWithin(command, C::MemoNew, C::MemoFont)) {
        CallIfSet(calls_.memoList, index);
    } else if (CommandWithin(command, C::SaveOpen, C::SaveFont)) {
        CallIfSet(calls_.saveList, index);
    } else if (CommandWithin(command, C::OutToReceive, C::OutFont)) {
        CallIfSet(calls_.outMailList, index);
    } else if (CommandWithin(command, C::AcountNew, C::AcountMailNew)) {
        CallIfSet(calls_.acountList, index);
    } else if (IsUserCommand(command)) {
        CallIfSet(calls_.userList, UserCommandOf(command), index, subList);
    } else if (CommandWithin(command, C::MailerStart, C::MailerDelete)) {
        CallIfSet(calls_.mailerList, index);
    } else if (CommandWithin(command, C::AddressEdit, C::AddressMailNew)) {
        CallIfSet(calls_.addressList, AddressCommandOf(command), index);
    }
}

// The held list's commands change the held tables.
void ListRoutines::held(ListCommand command) {
    // The order matters: without a heldList callback the lock is never asked for, and a missing or
    // refusing lockTake drops the command before the routine runs. A lock that was granted is
    // given back once the routine returns.
    if (!calls_.heldList || !calls_.lockTake || !calls_.lockTake()) return;
    calls_.heldList(menus_.MenuIndex(command));
    CallIfSet(calls_.lockFree);
}

void ListRoutines::columns() {
    const int kind = calls_.openNodeKind ? calls_.openNodeKind() : 0;
    // The held list's chooser goes through held(), so it needs the work lock too; the choosers of
    // the other kinds are started here without it.
    if (kind == NodeKinds::kJunk) return held(ListCommand::Columns);
    if (kind == NodeKinds::kUsers || kind == NodeKinds::kAddressBook) {
        CallIfSet(calls_.columnsOpen, kind == NodeKinds::kUsers ? kUserColumns : kAddressColumns);
        return;
    }
    // The command from ColumnsFamily serves only to select the callback; the index carries the
    // request. For a memo list MemoNew leads to memoList, which receives the index of Columns and
    // not that of MemoNew.
    RoutineRun(ColumnsFamily(kind), menus_.MenuIndex(ListCommand::Columns));
}

ListCommand ListRoutines::ColumnsFamily(int kind) {
    switch (kind) {
    case NodeKinds::kMemo: return ListCommand::MemoNew;
    case NodeKinds::kSaveFolder: return ListCommand::SaveOpen;
    case NodeKinds::kPostPetBox:
    case NodeKinds::kOutlookBox: return ListCommand::OutOpen;
    case NodeKinds::kAccounts: return ListCommand::AcountNew;
    case NodeKinds::kMailers: return ListCommand::MailerStart;
    default: return ListRouting::TakesToken(kind) ? ListCommand::MailOpen : ListCommand::None;
    }
}

// The table has to cover the whole range IsUserCommand tests, because RoutineRun calls userList
// for a command without a pair as well, with -1.
int ListRoutines::UserCommandOf(ListCommand command) {
    using C = ListCommand;
    static const std::pair<C, int> kUserCommands[] = {
        {C::UserMailerStart, UserListCmds::kMailerStart}, {C::UserAddressBook, UserListCmds::kAddressBook},
        {C::UserMailWrite, UserListCmds::kMailWrite},     {C::UserGroupNew, UserListCmds::kGroupNew},
        {C::UserNew, UserListCmds::kUserNew},             {C::UserEdit, UserListCmds::kEdit},
        {C::UserDelete, UserListCmds::kDelete},           {C::UserMove, UserListCmds::kMove}};
    for (const auto& [entry, index] : kUserCommands)
        if (entry == command) return index;
    return -1;
}

// As with the user commands, a command in the address range without a pair still reaches
// addressList, with an empty optional beside its menu index.
std::optional<AddressListCommand> ListRoutines::AddressCommandOf(ListCommand command) {
    using C = ListCommand;
    static const std::pair<C, AddressListCommand> kAddressCommands[] = {
        {C::AddressEdit, AddressListCommand::kChange},
        {C::AddressDelete, AddressListCommand::kDelete},
        {C::AddressUserRegist, AddressListCommand::kUserEdit},
        {C::AddressMailNew, AddressListCommand::kNewMail}};
    for (const auto& [entry, address] : kAddressCommands)
        if (entry == command) return address;
    return std::nullopt;
}
