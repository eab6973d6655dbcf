/*
 * Gathers what one command on a user, group or address list needs into a UserListScene: the list,
 * its picked row and the links that carry the work out. Make reads the picked row and the group
 * flag once, while links that need the open node look it up when they are called. ChangeLinks
 * supplies the smaller set that userChangeApply hands on. The links hold plain pointers to the
 * tree, the lists and the form's hooks, so a scene must not outlive those objects.
 */
#include "mailbox/usercmds/user_list_scenes.h"

#include "entities/users/user_openers.h"
#include "foundation/controls/list_control.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_registry.h"
#include "mailbox/frame/tree_form.h"
#include "mailbox/lists/node_lists.h"
#include "mailbox/moves/mail_moves.h"
#include "mailbox/settings/user_del_mail_reset.h"
#include "mailbox/tree/mailbox_folder_tree.h"
#include "maillib/mailers/mailer_exec.h"
#include "proxy/housekeeping/mail_list_save.h"
#include "proxy/notice/box_counts.h"
#include "store/ports.h"
#include "store/requests/companion_asks.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/tree_nodes.h"

#include <QCoreApplication>

namespace {

constexpr int kUserFolderMoveMode = 15;
constexpr int kUserAddressFormMode = 3;

}  // namespace

UserChangeLinks UserListScenes::ChangeLinks() const {
    UserChangeLinks l;
    l.askYesNo = calls_.askYesNo;
    l.windowEnable = calls_.windowEnable;
    FolderTree* tree = &folders_.tree();
    const NodeLists* lists = &lists_;
    l.progressStart = [tree, lists](int total) {
        StoreCall::ProgressStart(QString::number(total), tree->tag(lists->OpenNodeIndex));
    };
    l.progressStep = [](const QString& title) {
        StoreCall::ProgressStep(title);
        // Lets the window repaint during a long run. Waiting input is delivered too, so other
        // handlers can run between two steps.
        QCoreApplication::processEvents();
    };
    l.progressEnd = [] { StoreCall::ProgressEnd(); };
    l.mailListSave = [] { Housekeeping::MailListSave(0); };
    return l;
}

UserListScene UserListScenes::Make(bool sub) const {
    UserListScene scene;
    Table* list = sub ? &subList_ : &shown_;
    scene.list = list;
    scene.selectedRow = ListControl(*list).pickedRow();
    FolderTree* tree = &folders_.tree();
    MailboxFolderTree* folders = &folders_;
    NodeLists* lists = &lists_;
    const TreeFormHooks* hooks = &form_.hooks();
    scene.groupNode = lists->OpenNodeKey == FixedNodes::Key(FixedNodes::kGroupSettings);
    UserListLinks& l = scene.links;
    l.askVerb = calls_.askVerb;
    l.beep = calls_.beep;
    // Taken by value so that the link does not hold on to this object; without a handle function
    // the mailer gets 0.
    const auto windowHandle = calls_.windowHandle;
    l.mailerExec = [windowHandle](int mailerRow) {
        MailModule::MailerExec(windowHandle ? windowHandle() : 0, mailerRow);
    };
    l.addressFormOpen = [hooks](int bookRow) {
        if (hooks->addressFormOpen) hooks->addressFormOpen(UserTables::Addresses(), bookRow, kUserAddressFormMode);
    };
    l.mailMakeReq = [](const QString& from, const QString& to, const QString& option) {
        TreeModule::MailMakeReq(1, from, to, QString(), option);
    };
    l.userEditReq = [](int command, int userRow) { return UserOpeners::UserEditReq(command, userRow); };
    l.chooseUserFolder = [hooks, lists] {
        // The hook gets the open node's key to start from. An empty result means that no folder
        // was chosen or no hook is set.
        QString key = lists->OpenNodeKey;
        return hooks->chooseFolder && hooks->chooseFolder(kUserFolderMoveMode, key) ? key : QString();
    };
    l.userFolderIdou = [tree, list, lists](const QString& key) {
        // Filled at the moment of the move, so it names the node open then, not the one open when
        // the scene was made.
        MailActScene act;
        act.tree = tree;
        act.list = list;
        act.openNode = lists->OpenNodeIndex;
        act.openNodeKey = lists->OpenNodeKey;
        act.openFixed = lists->OpenFixedIndex;
        MailMoves::UserFolderIdou(act, key);
    };
    l.busy = calls_.busy;
    l.settingCountSet = [](int kind) { NewMailNotice::SettingCountSet(kind); };
    // The shown node counts the main list's rows: the sub list's commands
    // leave its count alone.
    if (!sub)
        l.nodeCountSet = [tree, list, lists] {
            // An index of 0 or below stands for no open node, and no count is written.
            if (lists->OpenNodeIndex > 0) TreeModule::SetNodeCount(*tree, lists->OpenNodeIndex, list, 0, -1);
        };
    l.userNodeSet = [folders](int op, int userRow, const QString& userId) {
        folders->entityNodeSet(folders->tree().fixedIndex(FixedNodes::kByUser), op, userRow, userId);
    };
    if (sub) {
        // Read once, here: the link keeps testing against this account even if the sub list turns
        // to another one meanwhile.
        const QString acount = calls_.subListAcount ? calls_.subListAcount() : QString();
        l.inShownList = [acount](int userRow) {
            const QString id = UserTables::Users().cell(userRow, UserRow::kAcountId);
            // Compared as numbers, so "7" and " 07" are the same account. Without an account no
            // row counts as shown.
            return !acount.isEmpty() && id.trimmed().toInt() == acount.trimmed().toInt();
        };
    } else {
        l.inShownList = [tree, lists](int userRow) {
            const QString folder = UserTables::Users().cell(userRow, UserRow::kUserTreeId);
            // A user row with no folder counts as lying under the user settings node.
            const QString key = folder.isEmpty() ? FixedNodes::Key(FixedNodes::kUserSettings) : folder;
            return TreeModule::IsKeyInside(*tree, lists->OpenNodeKey, key) == -1;
        };
    }
    const UserChangeLinks change = ChangeLinks();
    l.userChangeApply = [list, change](const QString& userId) {
        UserChangeApplying::UserChangeApply(list, UserChangeApplying::kFromUserList, userId, true, change);
    };
    l.saveDirtyTables = [] { LVModule::SaveDirtyTables(0); };
    l.userDelete = [](const QString& userId) { SettingsLists::UserDelMailReset(userId); };
    return scene;
}
