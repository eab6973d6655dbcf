#include "store/tree/folder_tree.h"

int FolderTree::addNode(int parent, const QString& key, const QString& text, const QString& tag) {
    nodes_.push_back({key, text, tag, valid(parent) ? parent : 0});
    return nodeCount();
}

void FolderTree::clear() {
    nodes_.clear();
    topMailNode_ = 0;
}

QString FolderTree::key(int node) const { return valid(node) ? nodes_[node - 1].key : QString(); }
QString FolderTree::text(int node) const { return valid(node) ? nodes_[node - 1].text : QString(); }
QString FolderTree::tag(int node) const { return valid(node) ? nodes_[node - 1].tag : QString(); }
int FolderTree::parent(int node) const { return valid(node) ? nodes_[node - 1].parent : 0; }

void FolderTree::setText(int node, const QString& text) {
    if (valid(node)) nodes_[node - 1].text = text;
}
