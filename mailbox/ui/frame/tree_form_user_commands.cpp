// The user, group and address-book lists' commands of the mailbox window:
// the window lends the windowless commands its lists, tree and boxes.
#include "entities/users/user_form.h"
#include "entities/users/user_openers.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_registry.h"
#include "foundation/ui/msg_out_module.h"
#include "mailbox/settings/user_del_mail_reset.h"
#include "mailbox/ui/frame/tree_form_window.h"
#include "mailbox/usercmds/user_change_apply.h"
#include "mailbox/usercmds/user_list_cmd.h"
#include "maillib/mailers/mailer_exec.h"
#include "mailbox/moves/mail_moves.h"
#include "proxy/core/work_lock.h"
#include "proxy/housekeeping/mail_list_save.h"
#include "proxy/notice/box_counts.h"
#include "store/ports.h"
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

#include <optional>

namespace {

constexpr int kUserFolderMoveMode = 15;

}  // namespace

UserChangeLinks TreeFormWindow::userChangeLinks() {
    UserChangeLinks l;
    l.askYesNo = [](const QString& text) { return MsgOutModule::MsgYesNo(text, 1, 1, 2, 0); };
    l.windowEnable = [this](bool enabled) { setEnabled(enabled); };
    l.progressStart = [this](int total) {
        FolderTree& tree = folders_.tree();
        StoreCall::ProgressStart(QString::number(total), tree.tag(lists_.OpenNodeIndex));
    };
    l.progressStep = [](const QString& title) {
        StoreCall::ProgressStep(title);
        QCoreApplication::processEvents();
    };
    l.progressEnd = [] { StoreCall::ProgressEnd(); };
    l.mailListSave = [] { ProxyModule::MailListSave(0); };
    return l;
}

UserListScene TreeFormWindow::userListScene(bool sub) {
    UserListScene scene;
    Table& list = sub ? subList_ : shown_;
    scene.list = &list;
    scene.selectedRow = sub ? 0 : list_.currentRow();
    for (int r = 1; r <= list.rowCount() && scene.selectedRow == 0; ++r)
        if (list.isSelected(r)) scene.selectedRow = r;
    FolderTree& tree = folders_.tree();
    scene.groupNode = lists_.OpenNodeKey == FixedNodes::Key(FixedNodes::kGroupSettings);
    UserListLinks& l = scene.links;
    l.askVerb = [](const QString& text, int allMode, const QString& verb) {
        return MsgOutModule::MsgVerbSkip(text, allMode, verb, 1, 0);
    };
    l.beep = [] { QApplication::beep(); };
    l.mailerExec = [this](int mailerRow) { MailModule::MailerExec(quint64(winId()), mailerRow); };
    l.addressFormOpen = [this](int bookRow) {
        if (form_.hooks().addressFormOpen) form_.hooks().addressFormOpen(UserTables::Addresses(), bookRow, 3);
    };
    l.mailMakeReq = [](const QString& from, const QString& to, const QString& option) {
        TreeModule::MailMakeReq(1, from, to, QString(), option);
    };
    l.userEditReq = [](int command, int userRow) { return UserOpeners::UserEditReq(command, userRow); };
    l.chooseUserFolder = [this] {
        QString key = lists_.OpenNodeKey;
        const auto& choose = form_.hooks().chooseFolder;
        return choose && choose(kUserFolderMoveMode, key) ? key : QString();
    };
    l.userFolderIdou = [this, &tree, &list](const QString& key) {
        MailActScene act;
        act.tree = &tree;
        act.list = &list;
        act.openNode = lists_.OpenNodeIndex;
        act.openNodeKey = lists_.OpenNodeKey;
        act.openFixed = lists_.OpenFixedIndex;
        MailMoves::UserFolderIdou(act, key);
    };
    l.busy = [this](bool busy) {
        setBusyPointer(busy);
        listView_->setUpdatesEnabled(!busy);
    };
    l.settingCountSet = [](int kind) { ProxyModule::SettingCountSet(kind); };
    l.nodeCountSet = [this, &tree, &list] {
        if (lists_.OpenNodeIndex > 0) TreeModule::SetNodeCount(tree, lists_.OpenNodeIndex, &list, 0, -1);
    };
    l.userNodeSet = [this](int op, int userRow, const QString& userId) {
        folders_.entityNodeSet(folders_.tree().fixedIndex(FixedNodes::kByUser), op, userRow, userId);
    };
    l.inShownNode = [this, &tree](const QString& userTreeKey) {
        const QString key =
            userTreeKey.isEmpty() ? FixedNodes::Key(FixedNodes::kUserSettings) : userTreeKey;
        return TreeModule::IsKeyInside(tree, lists_.OpenNodeKey, key) == -1;
    };
    l.userChangeApply = [this, &list](const QString& userId) {
        UserChangeApplying::UserChangeApply(&list, UserChangeApplying::kFromUserList, userId, true, userChangeLinks());
    };
    l.saveDirtyTables = [] { LVModule::SaveDirtyTables(0); };
    l.userDelete = [](const QString& userId) { SettingsLists::UserDelMailReset(userId); };
    return scene;
}

// The user list's commands (main list or sub list) under the work lock.
void TreeFormWindow::userListCommand(int command, bool sub) {
    if (!form_.WorkLockGet()) return;
    UserListScene scene = userListScene(sub);
    UserListCmds::UserListCmd(scene, command);
    ProxyModule::WorkLockFree(TreeForm::kWorkOwner);
}

void TreeFormWindow::addressListCommand(AddressListCommand command) {
    if (!form_.WorkLockGet()) return;
    UserListScene scene = userListScene(false);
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

// The user list's routine for a menu command; -1 for none of its commands.
int TreeFormWindow::userCommandOf(ListCommand command) {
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

// The address-book list's routine for a menu command.
std::optional<AddressListCommand> TreeFormWindow::addressCommandOf(ListCommand command) {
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
        ProxyModule::SettingCountSet(1);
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
