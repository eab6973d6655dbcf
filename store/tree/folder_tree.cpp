/*
 * Adds folder nodes with the closed and open pictures, and keeps a table of fixed-node indexes
 * that is emptied together with the tree.
 */
#include "store/tree/folder_tree.h"

#include "store/tree/tree_images.h"

int FolderTree::addNode(int parent, const QString& key, const QString& text, const QString& tag) {
    const int node = add(parent, key, text, TreeImages::kClosed);
    if (node == 0) return 0;
    setExpandedImage(node, TreeImages::kOpen);
    setTag(node, tag);
    return node;
}

void FolderTree::clear() {
    NodeTree::clear();
    fixed_.fill(0);
}

int FolderTree::fixedIndex(int position) const {
    // Positions start at 1; one outside the range reads as 0, like a node not yet built.
    return position >= 1 && position <= FixedNodes::kCount ? fixed_[static_cast<std::size_t>(position)] : 0;
}

void FolderTree::setFixedIndex(int position, int node) {
    if (position >= 1 && position <= FixedNodes::kCount) fixed_[static_cast<std::size_t>(position)] = node;
}
