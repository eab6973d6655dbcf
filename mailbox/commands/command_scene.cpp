/*
 * Puts together what one mail or list command runs on, from plain values read at that moment and
 * hooks that act later. Make copies the open node, the shown path and the menu indexes, and points
 * at the live tree and list. The hooks refer to this object's calls and to the list, tree and form
 * lent to it, so a scene must not outlive either. What a hook needs of the picked row or the open
 * node it reads when it runs, not when the scene is made.
 */
#include "mailbox/commands/command_scene.h"

#include "foundation/controls/list_control.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "mailbox/frame/tree_form.h"
#include "mailbox/lists/node_lists.h"
#include "mailbox/menus/list_menus.h"
#include "mailbox/rebuild/consistency_rebuild.h"
#include "mailbox/usercmds/mail_user_regist.h"
#include "proxy/core/main_state.h"
#include "store/requests/companion_asks.h"
#include "store/rows/mail_row_rebuild.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/tree_lists.h"
#include "store/tree/tree_nodes.h"

#include <QCoreApplication>

namespace {

constexpr int kAddressFormMode = 3;

}  // namespace

ListCommandScene CommandScenes::Make() const {
    ListCommandScene scene;
    scene.tree = &tree_;
    scene.list = &shown_;
    scene.openNode = lists_.OpenNodeIndex;
    scene.openNodeKey = lists_.OpenNodeKey;
    scene.openFixed = lists_.OpenFixedIndex;
    scene.popUpBox = MainState::PopUpShownBox;
    // Calling an empty std::function throws, so a window that lends no shownPath hook gives an
    // empty path instead.
    scene.shownPath = calls_.shownPath ? calls_.shownPath() : QString();
    scene.hooks = calls_.acts;
    scene.indexes = IndexesOf(menus_);
    scene.commands = commandHooks();
    return scene;
}

ListMenuIndexes CommandScenes::IndexesOf(const ListMenus& menus) {
    ListMenuIndexes at;
    auto index = [&menus](ListCommand command) { return menus.MenuIndex(command); };
    using C = ListCommand;
    at.open = index(C::MailOpen), at.htmlShow = index(C::MailHtml), at.markDone = index(C::MailMarkRead);
    at.reply = index(C::MailReply), at.forward = index(C::MailForward), at.newMail = index(C::MailNew);
    at.postPetReply = index(C::MailPetReply), at.speakMail = index(C::MailSpeak), at.speakTitles = index(C::TitleSpeak);
    at.mailerStart = index(C::MailMailerStart), at.addressOpen = index(C::MailAddressBook);
    at.userRegist = index(C::MailUserRegist), at.spamRule = index(C::MailSpamRegist), at.move = index(C::MailMove);
    at.remove = index(C::MailDelete), at.pack = index(C::MailPack), at.join = index(C::MailJoin);
    at.rebuild = index(C::MailRebuild), at.autoFile = index(C::MailAutoSort);
    at.autoDelete = index(C::MailDeletedProcess), at.autoErase = index(C::MailDeletedErase), at.font = index(C::MailFont);
    at.memoNew = index(C::MemoNew), at.memoEdit = index(C::MemoEdit), at.memoDelete = index(C::MemoDelete);
    at.memoMove = index(C::MemoMove), at.memoJoin = index(C::MemoJoin), at.memoFont = index(C::MemoFont);
    at.saveOpen = index(C::SaveOpen), at.saveMove = index(C::SaveMove), at.saveDelete = index(C::SaveDelete);
    // The columns index is shared: the mail, memo and save-folder commands all compare against it
    // and each passes its own chooser mode.
    at.saveFont = index(C::SaveFont), at.columns = index(C::Columns);
    return at;
}

// The local references below matter. A lambda that captures a reference by reference binds to the
// object behind it, so these captures stay valid after the function returns; a captured local
// value would not.
ListCommandHooks CommandScenes::commandHooks() const {
    ListCommandHooks h;
    const TreeFormHooks& hooks = form_.hooks();
    Table& shown = shown_;
    TreeForm& form = form_;
    const CommandSceneCalls& calls = calls_;
    // Copied by value into the hooks that use it, since it is itself a local. It looks up the
    // picked row at each call.
    const auto currentRow = [&shown] { return ListControl(shown).pickedRow(); };
    // The form's hook takes the key in and out: the start key goes in and the chosen one comes
    // back in the same string. A missing hook or a refusal gives an empty string, which ends the
    // move.
    h.chooseFolder = [&hooks](int mode, const QString& start) {
        QString key = start;
        return hooks.chooseFolder && hooks.chooseFolder(mode, key) ? key : QString();
    };
    h.askYesNo = calls.askYesNo;
    NodeLists& lists = lists_;
    h.nodeListRefill = [&lists] { lists.NodeListSet(-1); };
    h.windowEnable = calls.windowEnable;
    h.mailHtmlShow = calls.mailHtmlShow;
    h.newMailReq = [] { TreeModule::MailMakeReq(0, QString(), QString(), QString(), QString()); };
    h.mailPartial = [&form, &shown, currentRow] { form.mailPartial(shown, currentRow()); };
    // The row is rebuilt before the panes are shown again, so they show the new state.
    h.mailRowRebuild = [&shown, &calls] {
        TreeModule::MailRowRebuild(shown);
        if (calls.rowShow) calls.rowShow();
    };
    h.userFuriwakeSet = [&shown, currentRow] { TreeModule::UserFuriwakeSet(shown, currentRow()); };
    FolderTree& tree = tree_;
    h.mailUserRegist = [&shown, &tree, &lists, &calls](int row, int sent, int box) {
        MailUserRegistScene regist;
        regist.list = &shown;
        regist.tree = &tree;
        regist.openNodeKey = lists.OpenNodeKey;
        regist.underUntreated = lists.OpenFixedIndex == tree.fixedIndex(FixedNodes::kUntreated);
        regist.underStoredBoxes = lists.OpenFixedIndex == tree.fixedIndex(FixedNodes::kReceived) ||
                                  lists.OpenFixedIndex == tree.fixedIndex(FixedNodes::kSent);
        regist.userNodeSet = calls.userNodeSet;
        regist.saveTreeLists = [] { TreeModule::SaveTreeLists(); };
        if (calls.userChangeLinks) regist.change = calls.userChangeLinks();
        // Counted before registering, because the hook learns only from the difference that a mail
        // has left the list. With 12 rows before and 11 after, the open node is recounted; with 12
        // and 12 it is not.
        const int rows = shown.rowCount();
        MailUserRegisting::MailUserRegist(regist, row, sent, box, true);
        // A mail that left the list leaves the shown node's count too.
        if (shown.rowCount() != rows && lists.OpenNodeIndex > 0)
            TreeModule::SetNodeCount(tree, lists.OpenNodeIndex, &shown, 0, -1);
    };
    h.meiwakuSetFormOpen = [&hooks, &shown] {
        if (hooks.spamListsFromMail) hooks.spamListsFromMail(shown);
    };
    h.viewMode = calls.viewMode;
    h.consistencyCheck = [&hooks](int box) {
        RebuildCalls rebuild;
        rebuild.cancelAsk = hooks.cancelAsk;
        // Keeps the event loop turning during a long check, which is why SelectMailBoxChk disables
        // the window around this hook.
        rebuild.pump = [] { QCoreApplication::processEvents(); };
        ConsistencyRebuild check(std::move(rebuild));
        // Each pass reports success as -1. A failed file check skips the list check, and false
        // makes the caller leave the remaining boxes.
        return check.MailFileChk(box) == -1 && check.MailListChk(box) == -1;
    };
    h.columnChooser = calls.columnChooser;
    // The row is one of the address book table, not of the shown list.
    h.addressFormOpen = [&hooks](int row) {
        if (const Table* book = TableList(MailBoxes::kAddressBook); book && hooks.addressFormOpen)
            hooks.addressFormOpen(*book, row, kAddressFormMode);
    };
    h.mainWindowHandle = calls.windowHandle;
    h.fontDialog = calls.fontDialog;
    return h;
}
