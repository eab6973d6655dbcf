/*
 * Directs the tree commands to one of two sets of functions, for save directories or for user
 * folders, chosen by the open node's kind or, in a move, by the source node. A rename takes two
 * steps: the label is first cut to the bare tag, then the edited name is handed on. A move first
 * asks MoveMode for the chooser mode and later passes the two keys to HolderMove. Several helpers
 * answer -1 for yes, so their results must be compared with -1 and not used as plain truth values.
 */
#include "mailbox/folders/tree_menu.h"

#include "foundation/controls/msg_box_options.h"
#include "foundation/tables/table_file.h"
#include "mailbox/settings/user_del_mail_reset.h"
#include "maillib/companions/main_program_hooks.h"
#include "proxy/notice/box_counts.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/node_keys.h"
#include "store/tree/save_folders.h"
#include "store/tree/tree_lists.h"
#include "store/tree/tree_nodes.h"
#include "store/tree/user_folders.h"

namespace TreeMenu {

namespace {

constexpr int kSaveTreeKind = NodeKinds::kSaveFolder;
constexpr int kUserSettingCounts = 1;

void Tell(const QString& text) { MainProgramCall::MsgOk(text, MsgIcon::kCaution); }

// Adds only the opening bracket; tail has to begin with the closing one.
QString Quoted(const FolderTree& tree, int node, const char16_t* tail) {
    return u'「' + tree.tag(node) + QString::fromUtf16(tail);
}

}  // namespace

int NewFolder(FolderTree& tree, int openKind) {
    if (openKind == kSaveTreeKind) return TreeModule::CreateSaveFolder(tree, -1, TreeModule::kNewFolderName);
    const int node = TreeModule::CreateUserFolder(tree, -1, TreeModule::kNewFolderName);
    // User folders need the tree lists written here; the save directory branch returns without it.
    // They are written even when the new node was refused.
    TreeModule::SaveTreeLists();
    return node;
}

bool BeginRename(FolderTree& tree) {
    const int node = tree.selected();
    if (TreeModule::IsUserMadeNode(tree, node) != -1) {
        Tell(Quoted(tree, node, u"」ホルダーは変更できません！"));
        return false;
    }
    tree.setText(node, tree.tag(node));
    tree.select(node);
    return true;
}

bool BeforeLabelEdit(FolderTree& tree, int node, bool listFilling) {
    if (listFilling) {
        MainProgramCall::Beep();
        return false;
    }
    // Goes by the key number, unlike BeginRename: 999 is refused, 1000 may be edited.
    if (TreeModule::NodeKeyNumber(tree.key(node)) < 1000) {
        Tell(Quoted(tree, node, u"」ホルダーは変更できません！"));
        return false;
    }
    tree.setText(node, tree.tag(node));
    return true;
}

bool AfterLabelEdit(FolderTree& tree, int node, int openKind, const QString& newName, bool listFilling) {
    if (listFilling) {
        MainProgramCall::Beep();
        return false;
    }
    if (openKind == kSaveTreeKind) return TreeModule::RenameSaveFolder(tree, node, newName);
    return TreeModule::RenameUserFolder(tree, node, newName);
}

int MoveMode(const FolderTree& tree) {
    const int node = tree.selected();
    if (TreeModule::IsUserMadeNode(tree, node) != -1) {
        Tell(Quoted(tree, node, u"」フォルダーは移動できません！"));
        return 0;
    }
    // The fixed node above the selected one decides: a folder anywhere under the sent box gives
    // 14. Any other area gives 0 without a message.
    switch (FixedNodes::PositionOfKey(TreeModule::FixedAncestorKey(tree, node, QString()))) {
    case FixedNodes::kReceived:
    case FixedNodes::kSent: return 14;
    case FixedNodes::kUserSettings: return 16;
    case FixedNodes::kSaveHolder: return 12;
    default: return 0;
    }
}

TreeModule::FolderMove HolderMove(FolderTree& tree, const QString& target, const QString& source) {
    // Only the source is tested here; the target is left to the move function.
    if (TreeModule::IsSaveTreeNode(tree, tree.indexOfKey(source)) == -1)
        return TreeModule::MoveSaveFolder(tree, target, source);
    return TreeModule::MoveUserFolder(tree, target, source);
}

bool DeleteFolder(FolderTree& tree, int openKind, const std::function<int(const QString&)>& confirm) {
    const int node = tree.selected();
    const QString question = QStringLiteral("この［") + tree.tag(node) + QStringLiteral("］ホルダーを削除しますか？");
    if (openKind == kSaveTreeKind) {
        // The save holder itself and nodes outside the save tree are refused silently, before the
        // question is asked.
        if (node == tree.fixedIndex(FixedNodes::kSaveHolder) || TreeModule::IsSaveTreeNode(tree, node) != -1) return false;
        return confirm(question) == MsgResultValue::kRun && TreeModule::DeleteSaveFolder(tree, node);
    }
    const QString key = tree.key(node);
    // Mind the two meanings of -1: from IsUserMadeNode it accepts the node, from FolderAreaOfNode
    // it rules it out.
    const bool userFolder =
        TreeModule::IsUserMadeNode(tree, node) == -1 && TreeModule::FolderAreaOfNode(tree, key, 0) != -1;
    const bool perUser = TreeModule::NodeKindOfKey(key) == NodeKinds::kByUser;
    if (!userFolder && !perUser) {
        MainProgramCall::Beep();
        Tell(Quoted(tree, node, u"」フォルダーは削除できません！"));
        return false;
    }
    if (confirm(question) != MsgResultValue::kRun) return false;
    if (userFolder) return TreeModule::DeleteUserFolder(tree, node);
    const QString userId = TreeModule::NodeKeyId(key);
    // The condition does the work: the call is repeated for this id until it answers something
    // other than -1.
    while (SettingsLists::UserDelMailReset(userId) == -1) {
    }
    // Tables and counts are brought up to date after the last user is handled, and the node goes
    // last.
    LVModule::SaveDirtyTables(0);
    NewMailNotice::SettingCountSet(kUserSettingCounts);
    tree.remove(node);
    return true;
}

}  // namespace TreeMenu
