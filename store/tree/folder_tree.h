// The mailbox window's folder tree as data: a node tree whose nodes carry
// the node keys, with the Tag as the bare caption and the Text as the caption
// the tree shows (the Tag, often with a bracketed count). It also knows where
// its fixed nodes are, once they are built. The window shows it; the store's
// look-ups and counts work on it without a window.
#pragma once

#include "foundation/controls/node_tree.h"
#include "store/tree/fixed_nodes.h"

#include <array>

class FolderTree : public NodeTree {
public:
    // A folder node under parent (0 for a top-level node) with the folder
    // pictures; its index, or 0 when the key is taken.
    int addNode(int parent, const QString& key, const QString& text, const QString& tag);
    int nodeCount() const { return count(); }
    void clear();

    // The index of the fixed node at a position (FixedNodes::Position); 0
    // while the fixed tree is not built.
    int fixedIndex(int position) const;
    void setFixedIndex(int position, int node);
    // "メール", under which the mail boxes hang: counts passed upward stop below it.
    int topMailNode() const { return fixedIndex(FixedNodes::kMail); }
    void setTopMailNode(int node) { setFixedIndex(FixedNodes::kMail, node); }

private:
    std::array<int, FixedNodes::kCount + 1> fixed_{};
};
