// Look-ups, fixed ancestors, areas and bracketed counts on a folder tree (the
// mailbox window's, or a copy a dialog shows). Nodes are 1-based indexes of
// that tree; truth values are -1 and 0.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>

class FolderTree;
class Table;

namespace TreeModule {

// The window's "表示ｽﾋﾟｰﾄﾞ優先": counts are not passed up and a folder's list
// holds only its own mail. The window sets it from its setting at load.
extern bool TreeSpeedMode;

// 1-based index of the node whose key equals key; 0 when none.
std::int16_t NodeIndexOfKey(const FolderTree& tree, const QString& key);
// The first child of node whose Tag equals tag; 0 when none.
int ChildNodeOfTag(const FolderTree& tree, int node, const QString& tag);
// The next node after position (in creation order, wrapping; backwards is
// the caller's reading of the Shift key) whose Tag matches pattern (AllDEF::PatternMatchChk);
// every node is tried once. Found: its index, also left in position; else 0,
// position left where the walk ended.
int FindNodeByTag(const FolderTree& tree, const QString& pattern, int& position, bool backwards);
// Expands every ancestor of the node, then expands and selects it.
void ExpandSelectNode(FolderTree& tree, int node);
// -1 when ancestorKey is the node of key or one of its ancestors (the root
// never matches); 0 otherwise and while the mailbox window is not loaded.
int IsKeyInside(const FolderTree& tree, const QString& ancestorKey, const QString& key);
// 0 when key has no node or a proper ancestor of it (the root included) has
// ancestorKey; -1 otherwise.
int IsKeyOutside(const FolderTree& tree, const QString& ancestorKey, const QString& key);
// Whether a row filed under key belongs to the list of the node nodeKey: in
// speed mode only nodeKey or altKey itself; otherwise IsKeyInside(nodeKey,
// otherKey, or key when otherKey is empty).
int IsKeyInNode(const FolderTree& tree, const QString& nodeKey, const QString& key, const QString& altKey,
                const QString& otherKey);
// The key of the first fixed stop node met walking up from the node of key
// (from node when key is empty), the start included; "" when there is none.
QString FixedAncestorKey(const FolderTree& tree, int node, const QString& key);
int FixedAncestorIndex(const FolderTree& tree, int node);
// 0 under 受信済/送信済, 1 under ユーザー設定, 2 under ユーザー別 (only with
// withUserByNode -1), else -1; key "" means the selected node.
int FolderAreaOfNode(const FolderTree& tree, const QString& key, int withUserByNode);
// -1 for a node the user made (number 1000 or more under 受信済, 送信済,
// ユーザー設定 or 保存ホルダー); node 0 means the selected node.
int IsUserMadeNode(const FolderTree& tree, int node);
// The mail box whose list a fixed node shows (the range nodes: their holder's); -1 otherwise.
int MailTableOfNode(const FolderTree& tree, int node);

// Shows n on the node: its Text becomes Tag + "[n]" (not on the root, メール,
// 設定 and その他); withCaption -1 also sets the window caption to
// "詳細表示［<path> ： n］" ("詳細表示［<path>］" for those four).
void NodeCountShow(FolderTree& tree, int node, int n, int withCaption);
// NodeCountShow with count or, for count 0, the list's row count.
void SetNodeCount(FolderTree& tree, int node, const Table* list, int count, int withCaption);
// Adds delta to the bracketed count the node shows (a node showing none keeps
// its text), never below 0; with upward -1 and outside speed mode also on its
// ancestors below メール and the root.
void AddNodeCount(FolderTree& tree, int node, int delta, int withCaption, int upward);
// The counts of a box's fixed node (its table's rows) and of the folders the
// user made under it (the rows filed in each, with its sub-folders'), all
// from the box's table; the caption is left alone.
void BoxNodeCountsSet(FolderTree& tree, int box);
// After mails entered or left boxes: each box's nodes from its table, then
// the shown node from the shown list, with the caption (no list: left alone).
void BoxCountsAfterChange(FolderTree& tree, const QList<int>& boxes, int shownNode, const Table* shownList);

// Copies the source node and its subtree into target for a folder chooser:
// targetParent 0 makes a top-level node showing the source's Text, else a
// child showing the bare Tag. Modes 1, 13 and 14 leave out the children whose
// fixed ancestor is no mail box or save folder. The new node's index.
int CopySubtree(FolderTree& target, const FolderTree& source, int mode, int sourceNode, int targetParent);

}  // namespace TreeModule
