/*
 * Picks the ListCommand that fits a node kind, menu caption, click or key, and runs commands
 * through the window's callbacks in calls_. The kind tables decide which command applies and
 * whether the token must be held. locked takes and frees that token around the work, and routed
 * adds the busy pointer and the recount of the shown node. Actions on the main list pass false to
 * run, those on the sub list true. A callback that is not set is skipped, and a question without
 * one counts as answered no.
 */
#include "mailbox/routing/list_routing.h"

#include "mailbox/toolbar/tree_toolbar.h"
#include "store/tree/node_keys.h"

#include <QElapsedTimer>

namespace {

bool IsMailKind(int kind) { return ListMenus::LayoutOfKind(kind) == ListMenus::kMail; }

bool Called(const std::function<bool()>& ask) { return ask && ask(); }

}  // namespace

bool ListRouting::TakesToken(int nodeKind) {
    return IsMailKind(nodeKind) || nodeKind == NodeKinds::kPostPetBox || nodeKind == NodeKinds::kOutlookBox;
}

bool ListRouting::CommandTakesToken(int nodeKind) {
    switch (nodeKind) {
    case NodeKinds::kAccounts:
    case NodeKinds::kUsers:
    case NodeKinds::kMailers:
    case NodeKinds::kAddressBook: return true;
    default: return false;
    }
}

bool ListRouting::RoutesMenu(int nodeKind) {
    switch (nodeKind) {
    case NodeKinds::kMemo:
    case NodeKinds::kAccounts:
    case NodeKinds::kUsers:
    case NodeKinds::kMailers:
    case NodeKinds::kSaveFolder:
    case NodeKinds::kJunk:
    case NodeKinds::kAddressBook: return true;
    default: return TakesToken(nodeKind);
    }
}

ListCommand ListRouting::OpenCommand(int nodeKind, bool mailerStart) {
    // Mail kinds are settled before the switch; mailerStart makes a difference only to them.
    if (IsMailKind(nodeKind)) return mailerStart ? ListCommand::MailMailerStart : ListCommand::MailOpen;
    switch (nodeKind) {
    case NodeKinds::kMemo: return ListCommand::MemoEdit;
    case NodeKinds::kAccounts: return ListCommand::AcountEdit;
    case NodeKinds::kUsers: return ListCommand::UserEdit;
    case NodeKinds::kMailers: return ListCommand::MailerStart;
    case NodeKinds::kAddressBook: return ListCommand::AddressEdit;
    case NodeKinds::kSaveFolder: return ListCommand::SaveOpen;
    default: return ListCommand::None;
    }
}

ListCommand ListRouting::MailCommandOfCaption(const QString& caption) {
    // The whole caption has to match, access key included. Two captions lead to MailMarkRead; an
    // unknown one gives None, which MenuCommand refuses.
    if (caption == TreeToolbar::kReceivedEntry || caption == QStringLiteral("開封済に変更(&J)"))
        return ListCommand::MailMarkRead;
    if (caption == TreeToolbar::kReplyEntry) return ListCommand::MailReply;
    if (caption == TreeToolbar::kForwardEntry) return ListCommand::MailForward;
    if (caption == TreeToolbar::kMailerEntry) return ListCommand::MailMailerStart;
    if (caption == TreeToolbar::kUserEntry) return ListCommand::MailUserRegist;
    return ListCommand::None;
}

ListCommand ListRouting::DeleteCommand(int nodeKind) {
    // Memo rows go through the mail list's delete.
    if (IsMailKind(nodeKind) || nodeKind == NodeKinds::kMemo) return ListCommand::MailDelete;
    switch (nodeKind) {
    case NodeKinds::kAccounts: return ListCommand::AcountDelete;
    case NodeKinds::kUsers: return ListCommand::UserDelete;
    case NodeKinds::kMailers: return ListCommand::MailerDelete;
    case NodeKinds::kSaveFolder: return ListCommand::SaveDelete;
    case NodeKinds::kAddressBook: return ListCommand::AddressDelete;
    default: return ListCommand::None;
    }
}

bool ListRouting::locked(const std::function<void()>& work) {
    // When the token is refused, or lockTake is not set, the work is dropped rather than queued,
    // and false tells the caller so.
    if (!Called(calls_.lockTake)) return false;
    work();
    if (calls_.lockFree) calls_.lockFree();
    return true;
}

bool ListRouting::routed(int nodeKind, const std::function<void()>& work) {
    if (calls_.busyPointer) calls_.busyPointer(true);
    bool ran = true;
    if (TakesToken(nodeKind)) ran = locked(work);
    else work();
    // Reached after a refused token too, so the pointer set busy above is put back on that path as
    // well.
    if (calls_.nodeCountSet) calls_.nodeCountSet();
    if (calls_.busyPointer) calls_.busyPointer(false);
    return ran;
}

bool ListRouting::MenuCommand(int nodeKind, ListCommand command) {
    if (!RoutesMenu(nodeKind) || command == ListCommand::None || !calls_.run) return false;
    return routed(nodeKind, [&] { calls_.run(command, false); });
}

void ListRouting::SubMenuCommand(ListCommand command) {
    // The columns entry has a callback of its own and works even when run is not set.
    if (command == ListCommand::SubColumns) {
        if (calls_.subColumns) calls_.subColumns();
        return;
    }
    if (command != ListCommand::None && calls_.run) calls_.run(command, true);
}

void ListRouting::ListItemOpen(int nodeKind, int rows, qint64 waitedMs) {
    // Pumping events below can deliver another open while this one still waits; opening_ turns it
    // away until this one's command has returned.
    if (rows == 0 || opening_ || !calls_.run) return;
    opening_ = true;
    // Read before the wait, so letting go of Shift while the panes fill does not change which
    // command is chosen.
    const bool shift = Called(calls_.shiftDown);
    ListCommand command = ListCommand::None;
    if (IsMailKind(nodeKind)) {
        // A click's filling of the panes finishes first; a long one drops the open.
        QElapsedTimer waited;
        waited.start();
        // waitedMs is time already spent and counts against the same limit: after 200 ms the loop
        // has kPaneWaitMs less 200 left. A waitedMs at the limit drops the open without asking
        // whether the panes are still filling.
        bool filled = waitedMs < kPaneWaitMs;
        while (filled && Called(calls_.panesFilling)) {
            if (waitedMs + waited.elapsed() >= kPaneWaitMs) {
                filled = false;
                break;
            }
            if (calls_.pump) calls_.pump();
        }
        if (filled) {
            // Either Shift or an answer of 2 from postPetRow turns MailOpen into MailMailerStart.
            const bool pet = calls_.postPetRow && calls_.postPetRow() == 2;
            command = OpenCommand(nodeKind, shift || pet);
        }
    } else if (nodeKind == NodeKinds::kSaveFolder) {
        // command stays None on this path, so run is not called as well.
        if (calls_.saveFileOpen) calls_.saveFileOpen();
    } else {
        command = OpenCommand(nodeKind, false);
    }
    if (command != ListCommand::None) calls_.run(command, false);
    opening_ = false;
}

void ListRouting::ListItemDelete(int nodeKind, int rows) {
    if (rows == 0 || !calls_.run) return;
    const ListCommand command = DeleteCommand(nodeKind);
    if (command != ListCommand::None) calls_.run(command, false);
}

void ListRouting::MainDoubleClick(int nodeKind, int rows, qint64 waitedMs) {
    if (rows == 0) return;
    // For the other kinds the token is held over the whole open, including the wait for the panes;
    // if it is refused, the double click does nothing.
    if (CommandTakesToken(nodeKind)) ListItemOpen(nodeKind, rows, waitedMs);
    else locked([&] { ListItemOpen(nodeKind, rows, waitedMs); });
}

// The key deletes as the list menu's 削除 does: the same token (the settings
// lists' commands take it themselves), busy pointer and count of the shown
// node afterwards.
void ListRouting::MainDeleteKey(int nodeKind, int rows) {
    // Tested ahead of routed, so a key press with nothing to delete takes no token and leaves the
    // pointer and the count alone.
    if (rows > 0 && calls_.run && DeleteCommand(nodeKind) != ListCommand::None)
        routed(nodeKind, [&] { ListItemDelete(nodeKind, rows); });
}

void ListRouting::MainClick(int rows) {
    // Set before the early return: a click on an empty list, or one with Ctrl or Shift down, still
    // records the main list (0, against SubClick's 1).
    ClickedList = 0;
    if (rows == 0 || Called(calls_.ctrlDown) || Called(calls_.shiftDown)) return;
    locked([&] {
        if (calls_.rowShow) calls_.rowShow();
    });
}

void ListRouting::SubClick() { ClickedList = 1; }

void ListRouting::SubDoubleClick() {
    if (calls_.run) calls_.run(ListCommand::UserEdit, true);
}

// The selected user of the sub list goes, not the account selected in the
// main list.
void ListRouting::SubDeleteKey(int subRows) {
    if (subRows > 0 && calls_.run) calls_.run(ListCommand::UserDelete, true);
}
