/*
 * Places nodes in a folder tree by following parent links upward. FixedAncestorKey finds the
 * nearest fixed stop node, and the area, user-made and copy decisions then switch on that node's
 * position. The tree is a parameter throughout, so the same code serves the window's tree and a
 * dialog's copy. Changing which fixed nodes are stops therefore changes the answers of all these
 * decisions.
 */
#include "store/tree/tree_nodes.h"

#include "foundation/tables/pattern_match.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/node_keys.h"
#include "store/tree/tree_window.h"

namespace TreeModule {

bool TreeSpeedMode = false;

namespace {

// Position 0 means the key belongs to no fixed node, so it is ruled out before At is asked.
bool IsStopNode(const QString& key) {
    const int position = FixedNodes::PositionOfKey(key);
    return position != 0 && FixedNodes::At(position).stop;
}

int FixedAncestorPosition(const FolderTree& tree, int node) {
    return FixedNodes::PositionOfKey(FixedAncestorKey(tree, node, QString()));
}

}  // namespace

std::int16_t NodeIndexOfKey(const FolderTree& tree, const QString& key) {
    return static_cast<std::int16_t>(tree.indexOfKey(key));
}

int ChildNodeOfTag(const FolderTree& tree, int node, const QString& tag) {
    for (int child = tree.child(node); child != 0; child = tree.next(child))
        if (tree.tag(child) == tag) return child;
    return 0;
}

int FindNodeByTag(const FolderTree& tree, const QString& pattern, int& position, bool backwards) {
    const int count = tree.count();
    for (int i = 0; i < count; ++i) {
        // Steps before testing, so the starting node is tried last. With 5 nodes and position 4
        // the order is 5, 1, 2, 3, 4; backwards from 1 the step to 0 wraps to 5.
        position += backwards ? -1 : 1;
        if (position > count) position = 1;
        if (position < 1) position = count;
        if (AllDEF::PatternMatchChk(tree.tag(position), pattern) == -1) return position;
    }
    return 0;
}

void ExpandSelectNode(FolderTree& tree, int node) {
    if (!tree.isNode(node)) return;
    for (int up = tree.parent(node); up != 0; up = tree.parent(up)) tree.setExpanded(up, true);
    tree.setExpanded(node, true);
    tree.select(node);
}

int IsKeyInside(const FolderTree& tree, const QString& ancestorKey, const QString& key) {
    if (!Window().loaded()) return 0;
    // The parent test in the condition ends the walk before a top-level node is compared. For
    // root, A, B nested in that order, key B is compared as B and then as A.
    for (int node = tree.indexOfKey(key); node > 0 && tree.parent(node) != 0; node = tree.parent(node))
        if (tree.key(node) == ancestorKey) return -1;
    return 0;
}

int IsKeyOutside(const FolderTree& tree, const QString& ancestorKey, const QString& key) {
    const int node = tree.indexOfKey(key);
    if (node == 0) return 0;
    // Starts at the parent, so a key counts as outside itself. Callers that must also refuse the
    // node itself compare the two keys separately.
    for (int up = tree.parent(node); up != 0; up = tree.parent(up))
        if (tree.key(up) == ancestorKey) return 0;
    return -1;
}

int IsKeyInNode(const FolderTree& tree, const QString& nodeKey, const QString& key, const QString& altKey,
                const QString& otherKey) {
    if (TreeSpeedMode) return nodeKey == key || nodeKey == altKey ? -1 : 0;
    return IsKeyInside(tree, nodeKey, otherKey.isEmpty() ? key : otherKey);
}

QString FixedAncestorKey(const FolderTree& tree, int node, const QString& key) {
    int at = key.isEmpty() ? node : tree.indexOfKey(key);
    // The same isNode test ends the walk above the top and rejects a start that is no node.
    for (; tree.isNode(at); at = tree.parent(at))
        if (IsStopNode(tree.key(at))) return tree.key(at);
    return {};
}

int FixedAncestorIndex(const FolderTree& tree, int node) {
    const QString key = FixedAncestorKey(tree, node, QString());
    return key.isEmpty() ? 0 : tree.indexOfKey(key);
}

int FolderAreaOfNode(const FolderTree& tree, const QString& key, int withUserByNode) {
    const int node = key.isEmpty() ? tree.selected() : tree.indexOfKey(key);
    // A fixed area node is its own nearest stop, so it gets the same area as the folders below it.
    switch (FixedAncestorPosition(tree, node)) {
    case FixedNodes::kReceived:
    case FixedNodes::kSent: return 0;
    case FixedNodes::kUserSettings: return 1;
    case FixedNodes::kByUser: return withUserByNode == -1 ? 2 : -1;
    default: return -1;
    }
}

int IsUserMadeNode(const FolderTree& tree, int node) {
    if (node == 0) node = tree.selected();
    switch (FixedAncestorPosition(tree, node)) {
    case FixedNodes::kReceived:
    case FixedNodes::kSent:
    case FixedNodes::kUserSettings:
    // User folder numbers start at 1000 and 25000, so the one limit fits both trees. Save folders
    // count as user-made here although FolderAreaOfNode gives them -1.
    case FixedNodes::kSaveHolder: return NodeKeyNumber(tree.key(node)) >= 1000 ? -1 : 0;
    default: return 0;
    }
}

int MailTableOfNode(const FolderTree& tree, int node) {
    const int position = FixedNodes::PositionOfKey(tree.key(node));
    return position == 0 ? -1 : FixedNodes::At(position).box;
}

int CopySubtree(FolderTree& target, const FolderTree& source, int mode, int sourceNode, int targetParent) {
    if (!source.isNode(sourceNode)) return 0;
    int made = 0;
    if (targetParent == 0) {
        made = target.addNode(0, source.key(sourceNode), source.text(sourceNode), source.tag(sourceNode));
    } else {
        // Tested again at each level below the top, so a node left out takes its whole subtree
        // with it. The top-level node itself is copied without this test.
        if (mode == 1 || mode == 13 || mode == 14) {
            switch (FixedAncestorPosition(source, sourceNode)) {
            case FixedNodes::kReceive:
            case FixedNodes::kSend:
            case FixedNodes::kReceived:
            case FixedNodes::kSent:
            case FixedNodes::kPacked:
            case FixedNodes::kDeleted:
            case FixedNodes::kMemo:
            case FixedNodes::kSaveHolder: break;
            default: return 0;
            }
        }
        made = target.addNode(targetParent, source.key(sourceNode), source.tag(sourceNode), source.tag(sourceNode));
    }
    // Must return before the children: passing 0 on as their parent would turn them into top-level
    // nodes.
    if (made == 0) return 0;
    for (int child = source.child(sourceNode); child != 0; child = source.next(child))
        CopySubtree(target, source, mode, child, made);
    return made;
}

}  // namespace TreeModule
