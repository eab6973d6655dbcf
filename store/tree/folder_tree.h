// The mailbox window's folder tree as data: nodes by 1-based index, each
// with its key (NodeKey), its text (the caption with the bracketed count),
// its tag (the caption without it) and its parent. The window shows it; the
// store's counts and key tests work on it without a window.
#pragma once

#include <QString>

#include <vector>

class FolderTree {
public:
    // A new node under parent (0 for a root); its index.
    int addNode(int parent, const QString& key, const QString& text, const QString& tag);
    int nodeCount() const { return static_cast<int>(nodes_.size()); }
    void clear();

    // "" or 0 outside 1..nodeCount().
    QString key(int node) const;
    QString text(int node) const;
    QString tag(int node) const;
    int parent(int node) const;
    void setText(int node, const QString& text);

    // The node under which the mail boxes hang; counts added upward stop below it.
    int topMailNode() const { return topMailNode_; }
    void setTopMailNode(int node) { topMailNode_ = node; }

private:
    struct Node {
        QString key, text, tag;
        int parent = 0;
    };
    bool valid(int node) const { return node >= 1 && node <= nodeCount(); }
    std::vector<Node> nodes_;
    int topMailNode_ = 0;
};
