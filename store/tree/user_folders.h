// The user's own folders under 受信済, 送信済 and ユーザー設定: making,
// naming, moving and deleting them, with their rows in the tree tables and
// the folder keys other tables hold kept in step; and the check of a target
// a folder chooser or a drop picked.
#pragma once

#include "store/tree/folder_move.h"

#include <QString>

class FolderTree;

namespace TreeModule {

// The name of a folder the tree menu makes; such a folder is named by the
// user at once.
inline const QString kNewFolderName = QStringLiteral("新規ホルダー");

// The key the folder chooser left ("" after a cancel).
extern QString ChosenFolderKey;

// Makes a folder named name as the last child of parent (-1: the selected
// node) and appends its tree-table row (the caller saves). Its index; 0 for a
// parent beyond the tree or where no user folder may be (beep and message).
// The name "新規ホルダー" selects the node and starts editing its label.
int CreateUserFolder(FolderTree& tree, int parent, const QString& name);

// Removes the tree-table rows of every folder below key (area 0 mail tree, 1
// user tree) and empties the cells of mail, user and address rows that name
// key or one of those folders. The folder's own row is the caller's.
void DeleteFolderRefs(const QString& key, int area);

// The accepted target key ("圧縮保存"'s key after the user agreed to the
// change), or "" after a message saying why not. mode is the chooser's
// (1, 5, 12..16); areaKey the fixed ancestor the source belongs to.
QString CheckMoveTarget(FolderTree& tree, int mode, const QString& target, const QString& source,
                        const QString& areaKey);

// Moves the user folder source under target: its tree-table row's parent is
// changed and saved and its node is rebuilt there with its subtree.
// Save-tree directories move through MoveSaveFolder.
FolderMove MoveUserFolder(FolderTree& tree, const QString& target, const QString& source);

// A folder name the user typed that cannot be a directory name ("/", "." or
// "..", NUL or control characters, or nothing at all): the message to show;
// "" when the name is fine.
QString FolderNameProblem(const QString& name);

// The label edit of a user folder ended with name: its row and Tag take the
// name and the tree table is saved. false (edit cancelled, beep or message
// given) for a node outside the folder areas or a name FolderNameProblem refuses.
bool RenameUserFolder(FolderTree& tree, int node, const QString& name);

// Deletes the user folder at node: its row and the rows below it, the
// references to them and the node with its subtree; the tree table is saved.
// false for a node that is no user folder (nothing changes).
bool DeleteUserFolder(FolderTree& tree, int node);

}  // namespace TreeModule
