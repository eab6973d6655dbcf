// The folder tree of the mailbox window: the tree's nodes with the tree
// pictures, expanded and selected state kept in step with the data. A node
// the user picks (click or keys) is announced, for the window to fill its list;
// so are the user's expand and collapse and the Delete key.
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
    void nodePicked(int node);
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
};
