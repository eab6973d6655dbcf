// The save tree below "保存ホルダー": its nodes mirror the directories under
// the save root ("保存/" of the program folder), are made when a directory is
// shown, made or moved, and are never stored. Also the general node adders
// of the folder tree.
#pragma once

#include "store/tree/folder_move.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class FolderTree;
class Table;

namespace TreeModule {

// The number the next save-tree node's key (TD-1000, ...) gets.
extern std::int16_t NextSaveNumber;

// The directory of a save-tree node: the save root followed by the Tags from
// below "保存ホルダー" down to the node, each with "/"; the final "/" is
// dropped unless keepSlash is -1 (the root itself always ends in "/"). ""
// for a node outside the save tree or a Tag that is no plain name, so no
// node can name a directory outside the save root.
QString SaveFolderPath(const FolderTree& tree, int node, int keepSlash);

// -1 when the node (-1: the selected one) is "保存ホルダー" or below it, else 0.
int IsSaveTreeNode(const FolderTree& tree, int node);

// Makes a directory named name (with "～" appended until no file or
// directory has the name) below the parent's (-1: the selected node) and its
// node. The new node's index; 0 for a parent beyond the tree or outside the
// save tree, a name FolderNameProblem refuses (with its message) or a
// directory that could not be made (with a message).
int CreateSaveFolder(FolderTree& tree, int parent, const QString& name);

// Makes the node's children match the subdirectories of its directory and,
// when fill is not 0, fills list (kind 19) with the directory's files, newest
// date first. Errors are passed over: an unreadable directory has no
// subdirectories and no files. Always 0.
int SyncSaveFolder(FolderTree& tree, int node, Table& list, int fill);

// Moves the directory of the save-tree node source under the directory of
// the save-tree node target and shows it there.
FolderMove MoveSaveFolder(FolderTree& tree, const QString& target, const QString& source);

// Renames the directory of a save-tree node to name after its label edit.
// false (the edit is cancelled) for "保存ホルダー", a name that is no plain
// directory name, one that differs only in letter case, or a failed move.
bool RenameSaveFolder(FolderTree& tree, int node, const QString& name);

// Deletes the directory of a save-tree node below "保存ホルダー" with all it
// holds, and the node. false for "保存ホルダー" itself or a node outside.
bool DeleteSaveFolder(FolderTree& tree, int node);

// Copies files and folders dropped from the desktop into the directory of a
// save-tree node: a file under its plain name, never over a file that is
// there; a folder with all it holds (files of the same name replaced). Names
// that reduce to nothing are passed over. The number of files and folders
// copied; notCopied, when given, gets the family's message for each one that
// did not arrive whole (its target and the cause: a name the folder holds, a
// full disk).
int CopyIntoSaveFolder(const FolderTree& tree, int node, const QStringList& paths, QStringList* notCopied = nullptr);
inline constexpr char16_t kNotCopiedIntoSaveFolder[] = u"保存ホルダーに写せませんでした：";

// Adds a node with key and text as the last child of parent (Tag = text, the
// folder pictures) when no node has the key: the key; "" when it exists.
QString AddNodeIfNew(FolderTree& tree, int parent, const QString& key, const QString& text);
// AddNodeIfNew with MakeNodeKey(kind, number) or MakeNodeKeyOfId(kind, id);
// the key either way.
QString AddTreeNode(FolderTree& tree, int parent, std::int16_t number, int kind, const QString& text);
QString AddTreeNodeOfId(FolderTree& tree, int parent, const QString& id, int kind, const QString& text);

}  // namespace TreeModule
