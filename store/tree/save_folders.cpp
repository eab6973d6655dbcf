/*
 * Keeps the save-folder nodes and the directories on disk in step. A node stores no path:
 * SaveFolderPath builds it anew from the Tags, and its empty result is the refusal that creating,
 * moving, renaming, deleting and copying test before they touch the disk. Creating, moving and
 * renaming change the directory first and the tree only after that succeeded. SyncSaveFolder works
 * the other way and fits the nodes to the directories. New save nodes draw their key numbers from
 * the shared NextSaveNumber.
 */
#include "store/tree/save_folders.h"

#include "foundation/controls/msg_box_options.h"
#include "foundation/files/base_files.h"
#include "foundation/files/plain_file_name.h"
#include "foundation/files/write_cause.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/saved_mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/comma_number.h"
#include "foundation/truth.h"
#include "maillib/companions/main_program_hooks.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/node_keys.h"
#include "store/tree/saved_mail_names.h"
#include "store/tree/tree_nodes.h"
#include "store/tree/tree_window.h"
#include "store/tree/user_folders.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace TreeModule {

std::int16_t NextSaveNumber = 1000;

namespace {

// Year first with leading zeros, so the order of the texts is also the order of the times.
const QString kDateForm = QStringLiteral("yyyy/MM/dd hh:mm:ss");

int SaveHolderNode(const FolderTree& tree) { return tree.indexOfKey(FixedNodes::Key(FixedNodes::kSaveHolder)); }

// A key for the next save-tree node that no node has yet.
std::int16_t TakeSaveNumber(const FolderTree& tree) {
    // The counter is shared by all trees, while the keys tested are those of this tree. It stops
    // at 32767, the most its 16-bit type holds.
    while (NextSaveNumber < 32767 && tree.indexOfKey(MakeNodeKey(NodeKinds::kSaveFolder, NextSaveNumber)) != 0)
        ++NextSaveNumber;
    const std::int16_t number = NextSaveNumber;
    if (NextSaveNumber < 32767) ++NextSaveNumber;
    return number;
}

void FillSavedFiles(Table& list, const QFileInfoList& files) {
    AllDEF::SetTableColumns(TableKinds::kSavedMail, list);
    for (const QFileInfo& file : files) {
        QString subject, date, sender, recipient;
        const QString name = file.fileName();
        const QString fileTime = file.lastModified().toString(kDateForm);
        if (ParseSavedMailFileName(name, subject, date, sender, recipient, 0) == 0) date = fileTime;
        const int row = list.addRow(subject);
        list.setCell(row, SavedMailRow::kDate, date);
        list.setCell(row, SavedMailRow::kFrom, sender);
        list.setCell(row, SavedMailRow::kTo, recipient);
        list.setCell(row, SavedMailRow::kFileSize, AllDEF::CommaNumFormat(file.size()));
        list.setCell(row, SavedMailRow::kFileName, name);
        list.setCell(row, SavedMailRow::kFileDate, fileTime);
    }
    LVBaseModule::SortTable(-1, list, SavedMailRow::kDate, 1);
}

}  // namespace

QString SaveFolderPath(const FolderTree& tree, int node, int keepSlash) {
    const int holder = SaveHolderNode(tree);
    if (holder == 0 || node < 1 || node > tree.nodeCount()) return {};
    QString path;
    // Climbs from the node to the holder, putting each Tag in front. For B below A below the
    // holder this gives "A/B/", or "A/B" after the chop. Reaching 0 means the holder was not on
    // the way.
    for (int at = node; at != holder; at = tree.parent(at)) {
        if (at == 0) return {};
        // A Tag comes from a directory listing or a checked label edit; one
        // that is not a plain name never reaches the disk.
        if (!PlainFileName::IsPlain(tree.tag(at))) return {};
        path = tree.tag(at) + u'/' + path;
    }
    // For the holder itself path is empty, so nothing is chopped and the root keeps its slash.
    if (keepSlash != -1 && !path.isEmpty()) path.chop(1);
    return SaveFolder() + path;
}

int IsSaveTreeNode(const FolderTree& tree, int node) {
    if (node == -1) node = tree.selected();
    return FixedAncestorKey(tree, node, QString()) == FixedNodes::Key(FixedNodes::kSaveHolder) ? -1 : 0;
}

int CreateSaveFolder(FolderTree& tree, int parent, const QString& name) {
    if (parent == -1) parent = tree.selected();
    if (parent < 1 || parent > tree.nodeCount()) return 0;
    // The name is checked before any path is built from it, so a refused one leaves disk and tree
    // untouched.
    const QString problem = FolderNameProblem(name);
    if (!problem.isEmpty()) {
        MainProgramCall::MsgOk(problem, MsgIcon::kCaution);
        return 0;
    }
    const QString folder = SaveFolderPath(tree, parent, -1);
    if (folder.isEmpty()) return 0;
    QString finalName = name;
    while (QFileInfo::exists(folder + finalName)) finalName += u'～';
    if (!QDir().mkpath(folder + finalName)) {
        MainProgramCall::MsgOk(QStringLiteral("フォルダーを作成できませんでした。\n") + folder + finalName,
                               MsgIcon::kCaution);
        return 0;
    }
    const QString key = AddTreeNode(tree, parent, TakeSaveNumber(tree), NodeKinds::kSaveFolder, finalName);
    // AddTreeNode returns the key whether or not it added a node, so only this look-up tells if
    // there is one.
    const int node = tree.indexOfKey(key);
    // Compares the name asked for, not finalName: a new folder that had to take a "～" still opens
    // for label editing.
    if (node != 0 && name == kNewFolderName) {
        tree.select(node);
        // A dialog's copy of the tree edits its own label.
        if (Window().tree() == &tree) Window().startLabelEdit(node);
    }
    return node;
}

int SyncSaveFolder(FolderTree& tree, int node, Table& list, int fill) {
    // The node has to lie in the save tree: an empty path leaves both lists empty, and every child
    // then counts as gone.
    const QString folder = SaveFolderPath(tree, node, -1);
    QFileInfoList directories, files;
    if (!folder.isEmpty()) {
        const QDir dir(folder);
        for (const QFileInfo& entry :
             dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted)) {
            // A link to a directory elsewhere is no save folder: the tree
            // stays inside the save root.
            if (entry.isDir() && !entry.isSymLink())
                directories << entry;
            else if (entry.isFile())
                files << entry;
        }
    }
    if (node >= 1 && node <= tree.nodeCount()) {
        // Sorting stays off while children go and come, and is on again once the set is final.
        tree.setSorted(node, false);
        // Every child without its directory goes, also when as many others
        // were made outside: a renamed directory must not stay as a dead node.
        std::vector<QString> gone;
        for (int child : tree.childList(node)) {
            const QString tag = tree.tag(child);
            const bool found = std::any_of(directories.cbegin(), directories.cend(),
                                           [&tag](const QFileInfo& d) { return d.fileName() == tag; });
            if (!found) gone.push_back(tree.key(child));
        }
        // Keys are collected first and each index is looked up at its removal, so no index taken
        // before an earlier removal is used.
        for (const QString& key : gone) tree.remove(tree.indexOfKey(key));
        // A directory that already has a child node keeps it, with its key and the nodes below it;
        // only the others get a new one.
        for (const QFileInfo& d : directories)
            if (ChildNodeOfTag(tree, node, d.fileName()) == 0)
                AddTreeNode(tree, node, TakeSaveNumber(tree), NodeKinds::kSaveFolder, d.fileName());
        tree.setSorted(node, true);
    }
    // With fill 0 the list is not touched, which lets MoveSaveFolder pass an empty table.
    if (fill != 0) FillSavedFiles(list, files);
    return 0;
}

FolderMove MoveSaveFolder(FolderTree& tree, const QString& target, const QString& source) {
    const int targetNode = tree.indexOfKey(target);
    const int sourceNode = tree.indexOfKey(source);
    if (IsSaveTreeNode(tree, sourceNode) != -1 || sourceNode == SaveHolderNode(tree)) return FolderMove::NotMovable;
    if (NodeKindOfKey(target) != NodeKinds::kSaveFolder || IsSaveTreeNode(tree, targetNode) != -1)
        return FolderMove::NoTarget;
    // The source path has no final slash and the target path has one, so the Tag can be appended:
    // "A" moved into "B/" becomes "B/A".
    const QString from = SaveFolderPath(tree, sourceNode, 0);
    if (from.isEmpty()) return FolderMove::NotMovable;
    const QString into = SaveFolderPath(tree, targetNode, -1);
    if (into.isEmpty()) return FolderMove::NoTarget;
    // Under itself the directory would vanish into its own subtree.
    if (target == source || IsKeyOutside(tree, source, target) == 0) return FolderMove::IntoItself;
    if (!BaseModule::FolderMoveRetry(from, into + tree.tag(sourceNode))) return FolderMove::MoveFailed;
    // The node is not carried over: it is removed, and the sync makes one with a new key below the
    // target. The source key is no longer valid afterwards. The sync adds one level only, so
    // deeper folders get their nodes when their own parent is synced.
    tree.remove(sourceNode);
    Table none;
    // The target's index is looked up again, since the one taken above dates from before the
    // removal.
    SyncSaveFolder(tree, tree.indexOfKey(target), none, 0);
    return FolderMove::Moved;
}

bool RenameSaveFolder(FolderTree& tree, int node, const QString& name) {
    if (node == SaveHolderNode(tree) || IsSaveTreeNode(tree, node) != -1) return false;
    const QString problem = FolderNameProblem(name);
    if (!problem.isEmpty()) {
        MainProgramCall::MsgOk(problem, MsgIcon::kCaution);
        return false;
    }
    // This also ends an edit that left the name as it was.
    if (name.compare(tree.tag(node), Qt::CaseInsensitive) == 0) return false;
    const QString from = SaveFolderPath(tree, node, 0);
    const QString parentFolder = SaveFolderPath(tree, tree.parent(node), -1);
    if (from.isEmpty() || parentFolder.isEmpty()) return false;
    if (!BaseModule::FolderMoveRetry(from, parentFolder + name)) return false;
    // The key stays, and the nodes below need no change: their paths are built from the Tags and
    // follow the new name.
    tree.setTag(node, name);
    tree.setText(node, name);
    return true;
}

bool DeleteSaveFolder(FolderTree& tree, int node) {
    if (node == SaveHolderNode(tree) || IsSaveTreeNode(tree, node) != -1) return false;
    const QString folder = SaveFolderPath(tree, node, -1);
    // The node is known to be in the save tree here, so an empty path means a Tag on the way is
    // not a plain name. It must stop before the delete.
    if (folder.isEmpty()) return false;
    BaseModule::FolderTreeDelete(folder, 1);
    tree.remove(node);
    return true;
}

int CopyIntoSaveFolder(const FolderTree& tree, int node, const QStringList& paths, QStringList* notCopied) {
    const QString folder = SaveFolderPath(tree, node, -1);
    if (folder.isEmpty()) return 0;
    int copied = 0;
    for (const QString& path : paths) {
        const QFileInfo source(path);
        const QString name = PlainFileName::Reduce(source.fileName());
        if (name.isEmpty()) continue;
        int error = 0;
        if (source.isDir()) {
            // The folder keeps its own name: it is the one being copied.
            if (name != source.fileName()) continue;
            BaseModule::FolderTreeCopy(source.absolutePath(), name, folder, &error);
        } else if (!source.isFile()) {
            // Neither a folder nor a file, such as a path that does not exist: passed over without
            // an entry in notCopied.
            continue;
        } else if (BaseModule::FileCopyRetry(source.absoluteFilePath(), folder + name, &error) != kTrue && error == 0) {
            // A failed copy may leave no cause. It needs an error other than 0, because 0 is what
            // counts as copied below.
            error = EIO;
        }
        if (error == 0)
            ++copied;
        else if (notCopied)
            *notCopied << WriteCause::Told(QString::fromUtf16(kNotCopiedIntoSaveFolder) + folder + name, error);
    }
    return copied;
}

QString AddNodeIfNew(FolderTree& tree, int parent, const QString& key, const QString& text) {
    if (tree.indexOfKey(key) != 0) return {};
    // The Tag and the text start out equal; a count is added to the text alone later.
    return tree.addNode(parent, key, text, text) != 0 ? key : QString();
}

QString AddTreeNode(FolderTree& tree, int parent, std::int16_t number, int kind, const QString& text) {
    const QString key = MakeNodeKey(kind, number);
    // The result is dropped on purpose: with the key returned either way, a caller finds the new
    // node or the one that had the key before.
    AddNodeIfNew(tree, parent, key, text);
    return key;
}

QString AddTreeNodeOfId(FolderTree& tree, int parent, const QString& id, int kind, const QString& text) {
    const QString key = MakeNodeKeyOfId(kind, id);
    AddNodeIfNew(tree, parent, key, text);
    return key;
}

}  // namespace TreeModule
