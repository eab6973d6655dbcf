// Which routine a list command reaches and with which index: each list's
// commands their own list's routine with the index the menu gave them, user
// commands on the sub list only when asked, the held list's under the work
// lock, and the column chooser by the shown list's kind.
#include "mailbox/commands/list_routines.h"

#include "mailbox/usercmds/user_list_cmd.h"
#include "store/tree/node_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the routing in ListRoutines by giving it functions that just write down their name and
// index. A test sets kind for the list on show and lockFree for the work lock, calls Run and
// compares ran with the expected entries. The expected indices come from the same ListMenus object
// the routines are built on, so they follow the menus when entries move. The flag locked is shared
// between the lock functions and the held list's note, which thereby shows whether the lock was
// held at the moment of the call.
class RoutineCalls : public ::testing::Test {
protected:
    RoutineCalls() {
        ListRoutineCalls calls;
        calls.openNodeKind = [this] { return kind; };
        // The inner function captures the routine name and this by value, so it still works after
        // note, a local of the constructor, is gone.
        const auto note = [this](const char* routine) {
            return [this, routine](int index) { ran.push_back(Ran(routine, index)); };
        };
        calls.mailList = note("mail");
        calls.memoList = note("memo");
        calls.saveList = note("save");
        calls.outMailList = note("out");
        calls.acountList = note("acount");
        calls.mailerList = note("mailer");
        calls.userList = [this](int user, int index, bool sub) {
            ran.push_back(Ran(sub ? "sub user" : "user", index) + QStringLiteral(" as %1").arg(user));
        };
        // The command is optional; a missing one is written as -1, so it still shows in the
        // comparison.
        calls.addressList = [this](std::optional<AddressListCommand> command, int index) {
            ran.push_back(Ran("address", index) + QStringLiteral(" as %1").arg(command ? int(*command) : -1));
        };
        calls.heldList = [this](int index) { ran.push_back(Ran(locked ? "held locked" : "held", index)); };
        // The assignment is also the answer: with lockFree false it refuses and leaves locked
        // false, with true it grants and marks the lock as held.
        calls.lockTake = [this] { return locked = lockFree; };
        calls.lockFree = [this] { locked = false; };
        calls.columnsOpen = [this](int listKind) { ran.push_back(Ran("columns of", listKind)); };
        routines = std::make_unique<ListRoutines>(menus, std::move(calls));
    }
    static QString Ran(const char* routine, int index) {
        return QStringLiteral("%1 %2").arg(QLatin1String(routine)).arg(index);
    }
    int at(ListCommand command) const { return menus.MenuIndex(command); }

    ListMenus menus;
    std::unique_ptr<ListRoutines> routines;
    QStringList ran;
    int kind = NodeKinds::kHolder;
    bool lockFree = true;
    bool locked = false;
};

TEST_F(RoutineCalls, EachCommandReachesItsListsRoutineWithItsMenuIndex) {
    using C = ListCommand;
    struct Case {
        C command;
        bool subList;
        QString routine;
    };
    // A user entry carries two numbers, the menu index and the user command: UserMove from the sub
    // list reads "sub user N as M", where N is its menu index and M is kMove.
    const Case cases[] = {
        {C::MailOpen, false, Ran("mail", at(C::MailOpen))},
        {C::MailFont, false, Ran("mail", at(C::MailFont))},
        {C::MemoMove, false, Ran("memo", at(C::MemoMove))},
        {C::SaveDelete, false, Ran("save", at(C::SaveDelete))},
        {C::OutForward, false, Ran("out", at(C::OutForward))},
        {C::AcountChild, false, Ran("acount", at(C::AcountChild))},
        {C::MailerDelete, false, Ran("mailer", at(C::MailerDelete))},
        // A user command acts on the sub list only when it came from there;
        // another list's command from there acts on the main list.
        {C::UserDelete, false, Ran("user", at(C::UserDelete)) + QStringLiteral(" as %1").arg(UserListCmds::kDelete)},
        {C::UserMove, true, Ran("sub user", at(C::UserMove)) + QStringLiteral(" as %1").arg(UserListCmds::kMove)},
        {C::UserGroupNew, true,
         Ran("sub user", at(C::UserGroupNew)) + QStringLiteral(" as %1").arg(UserListCmds::kGroupNew)},
        {C::MailDelete, true, Ran("mail", at(C::MailDelete))},
        {C::AddressDelete, false,
         Ran("address", at(C::AddressDelete)) + QStringLiteral(" as %1").arg(int(AddressListCommand::kDelete))},
        {C::AddressMailNew, false,
         Ran("address", at(C::AddressMailNew)) + QStringLiteral(" as %1").arg(int(AddressListCommand::kNewMail))},
        {C::HeldFetch, false, Ran("held locked", at(C::HeldFetch))},
    };
    for (const Case& c : cases) {
        ran.clear();
        routines->Run(c.command, c.subList);
        // The whole list is compared, so a command that reached two routines, or one routine
        // twice, would fail.
        EXPECT_EQ(ran, QStringList{c.routine}) << int(c.command);
    }
    EXPECT_FALSE(locked) << "the held list's command gives the lock back";
    ran.clear();
    // These two commands have no routine behind them here and must be passed over without an
    // entry.
    for (C none : {C::None, C::SubColumns}) routines->Run(none);
    EXPECT_TRUE(ran.isEmpty()) << ran.join(u',').toStdString();
}

TEST_F(RoutineCalls, AHeldCommandIsDroppedWhileAnotherJobHoldsTheLock) {
    lockFree = false;
    routines->Run(ListCommand::HeldDelete);
    // The junk node shows the held list, so the column command goes to the held routine and needs
    // the same lock as a held command.
    kind = NodeKinds::kJunk;
    routines->Run(ListCommand::Columns);
    EXPECT_TRUE(ran.isEmpty()) << ran.join(u',').toStdString();
}

// One column-chooser entry for every list menu: the shown list's routine
// with the entry's index, or the chooser of the user and address-book columns.
TEST_F(RoutineCalls, TheColumnChooserReachesTheShownListsRoutine) {
    const int index = at(ListCommand::Columns);
    struct Case {
        int kind;
        QString routine;
    };
    // Users and address book skip the menu index and hand the chooser their column kinds, 10 and
    // 17. The last kind, 0, has no list routine and gives nothing.
    const Case cases[] = {
        {NodeKinds::kHolder, Ran("mail", index)},   {NodeKinds::kMemo, Ran("memo", index)},
        {NodeKinds::kSaveFolder, Ran("save", index)}, {NodeKinds::kOutlookBox, Ran("out", index)},
        {NodeKinds::kPostPetBox, Ran("out", index)},  {NodeKinds::kAccounts, Ran("acount", index)},
        {NodeKinds::kMailers, Ran("mailer", index)},  {NodeKinds::kJunk, Ran("held locked", index)},
        {NodeKinds::kUsers, Ran("columns of", 10)},    {NodeKinds::kAddressBook, Ran("columns of", 17)},
        {0, QString()},
    };
    for (const Case& c : cases) {
        ran.clear();
        kind = c.kind;
        routines->Run(ListCommand::Columns);
        EXPECT_EQ(ran, c.routine.isEmpty() ? QStringList() : QStringList{c.routine}) << "kind " << c.kind;
    }
}

}  // namespace
