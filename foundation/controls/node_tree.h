// A tree of nodes without a window, with the addressing the mail windows were
// written against: nodes are numbered 1.. in creation order (a removed subtree
// closes its gap, so later nodes move down), each has a unique case-sensitive
// Key beside its Text and Tag, picture keys for its normal, selected and
// expanded state, and an expanded, a selected and a Sorted flag. A node's
// children keep the order they were added in until the node is sorted; a
// sorted node keeps its children in Japanese collation order of their Text,
// new children included. Expanding a node sorts it. Views show the tree through
// NodeTreeModel; tests drive it directly.
#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

// Told about every change, so that an item model can keep its views in step.
class NodeTreeObserver {
public:
    virtual ~NodeTreeObserver() = default;
    // A node is about to become child row `row` (0-based, screen order) of parent (0: top level).
    virtual void aboutToAdd(int parent, int row) = 0;
    virtual void added() = 0;
    virtual void aboutToRemove(int parent, int row) = 0;
    virtual void removed() = 0;
    // The children of some node are about to change order.
    virtual void aboutToReorder() = 0;
    virtual void reordered() = 0;
    virtual void aboutToClear() = 0;
    virtual void cleared() = 0;
    // Text, pictures or flags of the node changed.
    virtual void nodeChanged(int node) = 0;
    virtual void treeDestroyed() = 0;
};

class NodeTree {
public:
    NodeTree() = default;
    virtual ~NodeTree();
    NodeTree(const NodeTree&) = delete;
    NodeTree& operator=(const NodeTree&) = delete;

    // Adds a node as the last child of parent (0 or an unknown index: a
    // top-level node), or in its place when parent is sorted. Text and Tag
    // start as text. Returns its index; 0 when a node already has that
    // non-empty key.
    int add(int parent, const QString& key, const QString& text, const QString& image = QString());
    // Removes the node with its whole subtree; the nodes made after them move down.
    void remove(int node);
    void clear();

    int count() const { return static_cast<int>(nodes_.size()); }
    bool isNode(int node) const { return node >= 1 && node <= count(); }
    // 1-based index of the node with exactly that key; 0 when none.
    int indexOfKey(const QString& key) const;

    // Fields; reads outside 1..count() give "", 0 or false, writes do nothing.
    QString key(int node) const;
    QString text(int node) const;
    void setText(int node, const QString& text);
    QString tag(int node) const;
    void setTag(int node, const QString& tag);
    QString image(int node) const;
    void setImage(int node, const QString& key);
    QString selectedImage(int node) const;
    void setSelectedImage(int node, const QString& key);
    QString expandedImage(int node) const;
    void setExpandedImage(int node, const QString& key);
    // The picture the node shows now: selected, then expanded, then normal.
    QString shownImage(int node) const;

    bool isExpanded(int node) const;
    // Expanding also sorts the node's children (Sorted stays on), unless the
    // node keeps its children's order.
    void setExpanded(int node, bool expanded);
    bool keepsOrder(int node) const;
    void setKeepsOrder(int node, bool keep);
    bool isSorted(int node) const;
    void setSorted(int node, bool sorted);

    // The selected node; 0 when none.
    int selected() const { return selected_; }
    void select(int node);

    // Navigation in screen order; 0 when there is none.
    int parent(int node) const;
    int child(int node) const;          // first child
    int next(int node) const;           // next sibling
    int children(int node) const;       // number of children
    // The children of node (0: the top-level nodes) in screen order.
    const std::vector<int>& childList(int node) const;
    // Position of the node among its siblings in screen order; -1 for no node.
    int row(int node) const;

    // A number that stays with the node while it exists (item models use it).
    std::uint64_t serial(int node) const;
    int indexOfSerial(std::uint64_t serial) const;

    void addObserver(NodeTreeObserver* observer);
    void removeObserver(NodeTreeObserver* observer);

private:
    struct Node {
        QString key, text, tag, image, selectedImage, expandedImage;
        int parent = 0;
        std::vector<int> kids;
        bool expanded = false;
        bool sorted = false;
        bool keepOrder = false;
        std::uint64_t serial = 0;
    };
    Node* at(int node) { return isNode(node) ? &nodes_[node - 1] : nullptr; }
    const Node* at(int node) const { return isNode(node) ? &nodes_[node - 1] : nullptr; }
    std::vector<int>& kidsOf(int node);
    int sortedPlace(const std::vector<int>& kids, const QString& text) const;
    void sortKids(int node);
    void changed(int node);
    void reindex();

    std::vector<Node> nodes_;
    std::vector<int> top_;
    QHash<QString, int> byKey_;
    QHash<std::uint64_t, int> bySerial_;
    std::uint64_t nextSerial_ = 1;
    int selected_ = 0;
    std::vector<NodeTreeObserver*> observers_;
};
