/*
 * Keeps a working copy of part of the mailbox tree and carries folder changes over to the mailbox
 * tree as well. copy fills the copy, and the query methods then answer from it alone. The two
 * trees are linked only by node keys, since the same folder can have a different index in each. An
 * index of 0 means that the key is not in that tree.
 */
#include "settings/ui/chooser_tree.h"

#include "maillib/companions/main_program_hooks.h"
#include "foundation/tables/table.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/node_keys.h"
#include "store/tree/save_folders.h"
#include "store/tree/tree_lists.h"
#include "store/tree/tree_nodes.h"
#include "store/tree/user_folders.h"

using ChooserModule::ChooserSource;

void MailboxChooserTree::copy(ChooserSource source, int mode) {
    // Cleared before the lookup, so a start node missing from the mailbox tree leaves an empty
    // copy and not the previous one.
    copy_.clear();
    const int position = source == ChooserSource::kMail           ? FixedNodes::kMail
                         : source == ChooserSource::kUserSettings ? FixedNodes::kUserSettings
                                                                  : FixedNodes::kRoot;
    const int from = mailbox_.indexOfKey(FixedNodes::Key(position));
    if (from == 0) return;
    TreeModule::CopySubtree(copy_, mailbox_, mode, from, 0);
    copy_.setExpanded(1, true);
}

bool MailboxChooserTree::inCopy(const QString& key) const { return copy_.indexOfKey(key) != 0; }

QString MailboxChooserTree::fixedAncestor(const QString& key) const {
    return TreeModule::FixedAncestorKey(copy_, copy_.indexOfKey(key), QString());
}

void MailboxChooserTree::showStart(const QString& key) {
    const int node = copy_.indexOfKey(key);
    if (node == 0) return;
    TreeModule::ExpandSelectNode(copy_, node);
    // The mark goes into the text only, and the tag keeps the plain name that name() returns.
    // Building the text from the tag keeps a second call from adding the mark twice.
    copy_.setText(node, copy_.tag(node) + QStringLiteral("【選択中】"));
}

QString MailboxChooserTree::checkTarget(int mode, const QString& target, const QString& start, const QString& area) {
    return TreeModule::CheckMoveTarget(copy_, mode, target, start, area);
}

bool MailboxChooserTree::outside(const QString& ancestorKey, const QString& key) const {
    return TreeModule::IsKeyOutside(copy_, ancestorKey, key) != 0;
}

// The number in the key decides: 999 is not user-made, 1000 is.
bool MailboxChooserTree::userMade(const QString& key) const { return TreeModule::NodeKeyNumber(key) >= 1000; }

bool MailboxChooserTree::inSaveTree(const QString& key) const {
    const int node = copy_.indexOfKey(key);
    return node != 0 && TreeModule::IsSaveTreeNode(copy_, node) != 0;
}

QString MailboxChooserTree::name(const QString& key) const { return copy_.tag(copy_.indexOfKey(key)); }

bool MailboxChooserTree::removeFolder(const QString& key, bool saveFolder) {
    const int inMailbox = mailbox_.indexOfKey(key);
    bool done = false;
    if (saveFolder) {
        // A save folder that the mailbox tree does not hold counts as done, so only its node in
        // the copy goes. A user folder must be found there, or the call fails.
        done = inMailbox == 0 || TreeModule::DeleteSaveFolder(mailbox_, inMailbox);
    } else {
        if (TreeModule::FolderAreaOfNode(copy_, key, 0) == -1) {
            beep();
            return false;
        }
        done = inMailbox != 0 && TreeModule::DeleteUserFolder(mailbox_, inMailbox);
    }
    if (!done) return false;
    // The copy changes only after the deletion succeeded, so a refused deletion leaves the folder
    // visible in the chooser.
    if (const int node = copy_.indexOfKey(key)) copy_.remove(node);
    return true;
}

void MailboxChooserTree::beep() { MainProgramCall::Beep(); }

namespace {

// Marks the area of the node now selected changed and saves the tree files;
// a beep when it lies in neither folder area.
void SaveAreaOfSelected(const FolderTree& tree) {
    // The empty key stands for the selected node, so the caller must select the right one first.
    const int area = TreeModule::FolderAreaOfNode(tree, QString(), 0);
    if (area == 0 || area == 1) {
        TreeModule::TreeListChanged[area] = -1;
        TreeModule::SaveTreeLists();
    } else {
        MainProgramCall::Beep();
    }
}

}  // namespace

QString MailboxChooserTree::makeFolder(const QString& parentKey) {
    const int parent = copy_.indexOfKey(parentKey);
    if (parent == 0) return {};
    // The parent decides the kind: inside the save tree a save folder is made, elsewhere a user
    // folder. Either way 0 means that nothing was made, and both trees stay as they were.
    const int made = TreeModule::IsSaveTreeNode(copy_, parent) != 0
                         ? TreeModule::CreateSaveFolder(copy_, parent, TreeModule::kNewFolderName)
                         : TreeModule::CreateUserFolder(copy_, parent, TreeModule::kNewFolderName);
    if (made == 0) return {};
    // SaveAreaOfSelected below works on the selection, so the new node has to be selected before
    // it runs.
    copy_.select(made);
    const QString key = copy_.key(made);
    // The mailbox tree gets the node under the key made in the copy, which lets later renames,
    // removals and syncs find the same folder in both trees. A parent missing there skips this
    // step.
    if (const int mailboxParent = mailbox_.indexOfKey(parentKey))
        mailbox_.addNode(mailboxParent, key, copy_.text(made), copy_.text(made));
    SaveAreaOfSelected(copy_);
    return key;
}

bool MailboxChooserTree::renameFolder(const QString& key, const QString& name) {
    const int node = copy_.indexOfKey(key);
    if (node == 0) return false;
    // The folder itself is renamed first; if that fails, neither tree has been touched.
    const bool renamed = TreeModule::IsSaveTreeNode(copy_, node) != 0 ? TreeModule::RenameSaveFolder(copy_, node, name)
                                                                       : TreeModule::RenameUserFolder(copy_, node, name);
    if (!renamed) return false;
    copy_.setText(node, name);
    copy_.setTag(node, name);
    // The node is looked up again by key because the index in the copy does not apply to the
    // mailbox tree.
    if (const int shown = mailbox_.indexOfKey(key)) {
        mailbox_.setText(shown, name);
        mailbox_.setTag(shown, name);
    }
    return true;
}

void MailboxChooserTree::syncSaveFolder(const QString& key) {
    const int node = copy_.indexOfKey(key);
    if (node == 0 || TreeModule::IsSaveTreeNode(copy_, node) == 0) return;
    Table unused;
    // Remembers the counter so that both syncs number new folders from the same start. If it
    // stands at 5 and the disk has two new folders, the copy uses 5 and 6; set back to 5, the
    // mailbox tree uses 5 and 6 too. Without the reset the keys would differ and lookups across
    // the trees would fail.
    const std::int16_t next = TreeModule::NextSaveNumber;
    TreeModule::SyncSaveFolder(copy_, node, unused, 0);
    const int shown = mailbox_.indexOfKey(key);
    // Without a node in the mailbox tree the counter keeps its advanced value, so the numbers just
    // used in the copy are not given out again.
    if (shown == 0) return;
    TreeModule::NextSaveNumber = next;
    TreeModule::SyncSaveFolder(mailbox_, shown, unused, 0);
}
