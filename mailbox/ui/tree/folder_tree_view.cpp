#include "mailbox/ui/tree/folder_tree_view.h"

#include "foundation/tables/image_list_file.h"
#include "store/tree/folder_tree.h"

#include <QContextMenuEvent>

FolderTreeView::FolderTreeView(FolderTree* tree, QWidget* parent) : NodeTreeView(tree, SharedTreeImageList(), parent) {
    setObjectName(QStringLiteral("TreeView"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (followingTree()) return;
        if (const int node = nodeModel()->nodeOf(current)) emit nodePicked(node);
    });
}

void FolderTreeView::contextMenuEvent(QContextMenuEvent* event) {
    emit menuRequested(event->globalPos());
    event->accept();
}
