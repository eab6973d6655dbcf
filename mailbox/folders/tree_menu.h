// The tree menu "ﾂﾘｰ操作(&A)" and the tree's label editing: new, rename,
// move and delete of user folders and save-tree directories, with the
// refusals for the nodes the user did not make. The window passes the open
// node's kind (12 while a save folder's list is shown) and asks its
// questions through confirm.
#pragma once

#include "store/tree/folder_move.h"

#include <QString>

#include <functional>

class FolderTree;

namespace TreeMenu {

// "新規作成": a save directory or a user folder named "新規ホルダー" under
// the selected node; its index, 0 when refused.
int NewFolder(FolderTree& tree, int openKind);

// "名前変更": true when editing may start on the selected node (its Text is
// then its bare Tag); else the refusal is shown.
bool BeginRename(FolderTree& tree);
// The label edit events. listFilling refuses both with a beep.
bool BeforeLabelEdit(FolderTree& tree, int node, bool listFilling);
bool AfterLabelEdit(FolderTree& tree, int node, int openKind, const QString& newName, bool listFilling);

// "移動": the chooser mode for the selected node (14 mail tree, 16 user
// tree, 12 save tree); 0 after the refusal for a node the user did not make
// or one outside those areas.
int MoveMode(const FolderTree& tree);
// Moves the folder or save directory of source under target.
TreeModule::FolderMove HolderMove(FolderTree& tree, const QString& target, const QString& source);

// "削除" of the selected node after confirm(question) answers 6. Per-user
// nodes delete their users and give their mails to the owners found now.
// true when something was deleted (the window then opens the root).
bool DeleteFolder(FolderTree& tree, int openKind, const std::function<int(const QString&)>& confirm);

}  // namespace TreeMenu
