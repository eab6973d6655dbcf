// Look-ups and bracketed counts on the folder tree.
#pragma once

#include <QString>

#include <cstdint>

class FolderTree;
class ImageList;
class Table;

namespace TreeModule {

// 1-based index of the node whose key equals key; 0 when none.
std::int16_t NodeIndexOfKey(const FolderTree& tree, const QString& key);
// The fixed node of the boxes 0 to 5 in the mailbox window; -1 for any other
// box (the memo box included) and while no node is known.
std::int16_t NodeOfMailTable(int box);
// -1 when ancestorKey is the node of key or one of its ancestors (the root
// never matches); 0 otherwise and while the mailbox window is not loaded.
int IsKeyInside(const FolderTree& tree, const QString& ancestorKey, const QString& key);
// The node's text becomes its tag + "[n]", n being count or, for count 0,
// the list's row count; withCaption -1 also gives the window that caption.
void SetNodeCount(FolderTree& tree, int node, const Table* list, int count, int withCaption);
// Adds delta to the bracketed number ending the node's text, never below 0;
// with upward -1 on its parents too, up to but not including the top mail
// node and the root.
void AddNodeCount(FolderTree& tree, int node, int delta, int withCaption, int upward);
// 1-based index of the image with that key; 1 when none.
std::int16_t ImageIndexOfKey(const ImageList& images, const QString& key);

}  // namespace TreeModule
