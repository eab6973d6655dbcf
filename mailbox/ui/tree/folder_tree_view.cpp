#include "mailbox/ui/tree/folder_tree_view.h"

#include "foundation/tables/image_list_file.h"
#include "store/tree/folder_tree.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

FolderTreeView::FolderTreeView(FolderTree* tree, QWidget* parent) : NodeTreeView(tree, SharedTreeImageList(), parent) {
    setObjectName(QStringLiteral("TreeView"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (followingTree()) return;
        if (const int node = nodeModel()->nodeOf(current)) emit nodePicked(node);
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

void FolderTreeView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        emit deletePressed();
        event->accept();
        return;
    }
    NodeTreeView::keyPressEvent(event);
}

void FolderTreeView::focusOutEvent(QFocusEvent* event) {
    NodeTreeView::focusOutEvent(event);
    emit focusLost();
}
