// The user, group and address-book lists' commands of the mailbox window:
// the window lends the windowless commands its dialogs and pointer and runs
// them under the work lock.
#include "entities/users/user_form.h"
#include "entities/users/user_openers.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_registry.h"
#include "foundation/ui/msg_out_module.h"
#include "mailbox/ui/frame/tree_form_window.h"
#include "mailbox/usercmds/user_change_apply.h"
#include "mailbox/usercmds/user_list_cmd.h"
#include "proxy/core/work_lock.h"
#include "proxy/notice/box_counts.h"
#include "store/requests/companion_asks.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/node_keys.h"
#include "store/tree/tree_lists.h"
#include "store/tree/tree_nodes.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

// The window's part of the user lists' commands.
UserSceneCalls TreeFormWindow::userSceneCalls() {
    UserSceneCalls calls;
    calls.askVerb = [](const QString& text, int allMode, const QString& verb) {
        return MsgOutModule::MsgVerbSkip(text, allMode, verb, 1, 0);
    };
    calls.askYesNo = [](const QString& text) { return MsgOutModule::MsgYesNo(text, 1, 1, 2, 0); };
    calls.beep = [] { QApplication::beep(); };
    calls.windowHandle = [this] { return quint64(winId()); };
    calls.busy = [this](bool busy) {
        setBusyPointer(busy);
        listView_->setUpdatesEnabled(!busy);
    };
    calls.windowEnable = [this](bool enabled) { setEnabled(enabled); };
    calls.subListAcount = [this] { return settingsLists_.subListAcount(); };
    return calls;
}

// The user list's commands (main list or sub list) under the work lock.
void TreeFormWindow::userListCommand(int command, bool sub) {
    if (!form_.WorkLockGet()) return;
    UserListScene scene = userScenes_.Make(sub);
    UserListCmds::UserListCmd(scene, command);
    ProxyModule::WorkLockFree(TreeForm::kWorkOwner);
}

void TreeFormWindow::addressListCommand(AddressListCommand command) {
    if (!form_.WorkLockGet()) return;
    UserListScene scene = userScenes_.Make(false);
    AddressListLinks links;
    links.openChange = [this](const Table& list, int row) {
        return form_.hooks().addressFormOpen ? form_.hooks().addressFormOpen(list, row, 1) : 0;
    };
    links.deleteSelected = [&scene] { UserListCmds::ListRowDelete(scene, UserListCmds::kAddressTable); };
    links.newMail = [this](int row) {
        const UserListCmds::NewMailFields m = UserListCmds::AddressRowMail(shown_, row);
        TreeModule::MailMakeReq(1, m.from, m.to, QString(), m.option);
    };
    AddressListCmd(shown_, scene.selectedRow, command, links);
    ProxyModule::WorkLockFree(TreeForm::kWorkOwner);
}

// The imports change the user table and the tree: not while another job works.
void TreeFormWindow::importCommand(const std::function<void()>& open) {
    TreeModule::SaveTreeLists();
    if (ProxyModule::WorkLockChk(0) == 0) {
        QApplication::beep();
        return;
    }
    if (open) open();
    if (TableChangedFlags[MailBoxes::kUsers] != 0) {
        LVModule::SaveDirtyTables(0);
        NewMailNotice::SettingCountSet(1);
    }
}

// command 0 a new group, 1 a new user; the saved row shows in the open list
// where it belongs, and a user gets its node under ユーザー別.
void TreeFormWindow::newEntryCommand(int command) {
    const Table& users = UserTables::Users();
    const int before = users.rowCount();
    const QString groupKey = FixedNodes::Key(FixedNodes::kGroupSettings);
    if (command == 0) {
        const int saved = UserOpeners::GroupFormOpen(0, 0, QString(), QStringLiteral("KING"));
        if (saved > 0 && lists_.OpenNodeKey == groupKey) lists_.ListRowReflect(users, saved, groupKey, 0);
        return;
    }
    const int saved = UserOpeners::UserEditReq(1, 0);
    if (saved < 1) return;
    if (lists_.OpenNodeKind == NodeKinds::kUsers && lists_.OpenNodeKey != groupKey) {
        const QString folder = users.cell(saved, UserRow::kUserTreeId);
        lists_.ListRowReflect(users, saved, folder.isEmpty() ? FixedNodes::Key(FixedNodes::kUserSettings) : folder, 1);
    }
    folders_.entityNodeSet(folders_.tree().fixedIndex(FixedNodes::kByUser), saved > before ? 1 : 0, saved, QString());
}
