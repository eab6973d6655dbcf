// The folder tree of the mailbox window: the tree's nodes with the tree
// pictures, expanded and selected state kept in step with the data. A node
// the user picks (click or keys) is announced, for the window to fill its
// list, saying whether the tree's own keys walked to it; so are the user's
// expand and collapse and the Delete key.
#pragma once

#include "foundation/ui/node_tree_model.h"

class FolderTree;

class FolderTreeView : public NodeTreeView {
    Q_OBJECT
public:
    explicit FolderTreeView(FolderTree* tree, QWidget* parent = nullptr);

    // The node a drag would drop on, drawn as selected (0 none).
    void setDropHighlight(int node);
    int dropHighlight() const { return dropHighlight_; }

signals:
    // byKeys: a key typed in the tree moved to the node (a walk), not a click.
    void nodePicked(int node, bool byKeys);
    // A right click (or the menu key) asks for the tree menu there.
    void menuRequested(const QPoint& globalPos);
    void nodeExpanded(int node);
    void nodeCollapsed(int node);
    void deletePressed();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& options, const QModelIndex& index) const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int dropHighlight_ = 0;
    bool keyHandling_ = false;
};
