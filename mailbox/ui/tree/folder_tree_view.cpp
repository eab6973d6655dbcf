/*
 * Turns what happens in the tree view into signals for the window: a new current node, expanding,
 * collapsing, the tree menu and the Delete key. Changes that arrive while followingTree() holds
 * are not announced, so only those from the view's own side go out. The drop highlight is separate
 * from the selection and exists only in the painting.
 */
#include "mailbox/ui/tree/folder_tree_view.h"

#include "foundation/tables/image_list_file.h"
#include "store/tree/folder_tree.h"

#include <QContextMenuEvent>
#include <QPainter>
#include <QKeyEvent>

FolderTreeView::FolderTreeView(FolderTree* tree, QWidget* parent) : NodeTreeView(tree, SharedTreeImageList(), parent) {
    setObjectName(QStringLiteral("TreeView"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (followingTree()) return;
        // Node 0 means no node, as when the current index becomes invalid, and is not announced.
        if (const int node = nodeModel()->nodeOf(current)) emit nodePicked(node, keyHandling_);
    });
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (!followingTree()) emit nodeExpanded(nodeModel()->nodeOf(index));
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (!followingTree()) emit nodeCollapsed(nodeModel()->nodeOf(index));
    });
}

void FolderTreeView::contextMenuEvent(QContextMenuEvent* event) {
    emit menuRequested(event->globalPos());
    event->accept();
}

void FolderTreeView::setDropHighlight(int node) {
    if (node == dropHighlight_) return;
    dropHighlight_ = node;
    // Repaints the whole viewport, so the row that loses the highlight is redrawn along with the
    // one that gains it.
    viewport()->update();
}

void FolderTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& options, const QModelIndex& index) const {
    if (dropHighlight_ == 0 || nodeModel()->nodeOf(index) != dropHighlight_) {
        NodeTreeView::drawRow(painter, options, index);
        return;
    }
    // The selection's colours, without selecting the node.
    QStyleOptionViewItem highlighted = options;
    // Filled before the base class draws, so that pictures and text land on top of the colour.
    painter->fillRect(options.rect, options.palette.brush(QPalette::Highlight));
    highlighted.palette.setBrush(QPalette::Text, options.palette.brush(QPalette::HighlightedText));
    NodeTreeView::drawRow(painter, highlighted, index);
}

void FolderTreeView::keyPressEvent(QKeyEvent* event) {
    // Delete together with a modifier such as Shift goes on to the base class like other keys.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        emit deletePressed();
        event->accept();
        return;
    }
    // currentChanged is emitted inside the base call, so a node reached there is announced with
    // byKeys true; the flag must drop again right after, or later clicks would count as keys.
    keyHandling_ = true;
    NodeTreeView::keyPressEvent(event);
    keyHandling_ = false;
}

