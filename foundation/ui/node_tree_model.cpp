/*
 * Presents a NodeTree to Qt's model/view classes and carries expansion and selection between the
 * tree and its view. The model keeps no copy of the nodes: it reads them on demand and, as the
 * tree's observer, turns the paired before and after notices into the begin and end calls Qt
 * expects. Model indexes carry a node's serial, not its number, so each use goes back through the
 * tree. View signals write to the tree, tree notices write to the view, and a flag stops the
 * second direction from echoing into the first.
 */
#include "foundation/ui/node_tree_model.h"

#include "foundation/tables/image_list.h"
#include "foundation/tables/image_list_file.h"

#include <QHeaderView>
#include <QIcon>
#include <QPixmap>

NodeTreeModel::NodeTreeModel(NodeTree* tree, ImageList* images, QObject* parent)
    : QAbstractItemModel(parent), tree_(tree), images_(images) {
    if (tree_) tree_->addObserver(this);
}

NodeTreeModel::~NodeTreeModel() {
    if (tree_) tree_->removeObserver(this);
}

// The row and the serial are both read from the tree now, so an index is right only for the order
// the tree has at this moment; the serial is what finds the node again after a reorder.
QModelIndex NodeTreeModel::indexOfNode(int node) const {
    if (!tree_ || !tree_->isNode(node)) return {};
    return createIndex(tree_->row(node), 0, quintptr(tree_->serial(node)));
}

// An invalid index gives 0, which the callers pass to childList() to get the top-level rows.
int NodeTreeModel::nodeOf(const QModelIndex& index) const {
    if (!tree_ || !index.isValid()) return 0;
    return tree_->indexOfSerial(index.internalId());
}

QModelIndex NodeTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (!tree_ || column != 0 || row < 0) return {};
    const std::vector<int>& kids = tree_->childList(nodeOf(parent));
    if (row >= static_cast<int>(kids.size())) return {};
    return createIndex(row, 0, quintptr(tree_->serial(kids[row])));
}

QModelIndex NodeTreeModel::parent(const QModelIndex& child) const {
    return tree_ ? indexOfNode(tree_->parent(nodeOf(child))) : QModelIndex();
}

int NodeTreeModel::rowCount(const QModelIndex& parent) const {
    if (!tree_ || parent.column() > 0) return 0;
    return static_cast<int>(tree_->childList(nodeOf(parent)).size());
}

int NodeTreeModel::columnCount(const QModelIndex&) const { return 1; }

Qt::ItemFlags NodeTreeModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags base = QAbstractItemModel::flags(index);
    return labelEditing_ && index.isValid() ? base | Qt::ItemIsEditable : base;
}

// Refuses the edit when label editing is off, the role is not the edit role or the index has no
// node. Otherwise it only passes the text on; no dataChanged is emitted because nothing in the
// tree has changed here.
bool NodeTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int node = nodeOf(index);
    if (!labelEditing_ || role != Qt::EditRole || node == 0) return false;
    emit labelEdited(node, value.toString());
    return true;
}

QVariant NodeTreeModel::data(const QModelIndex& index, int role) const {
    const int node = nodeOf(index);
    if (node == 0) return {};
    if (role == Qt::DisplayRole) return tree_->text(node);
    // A label edit starts from the bare name, without a count or mark.
    if (role == Qt::EditRole) return tree_->tag(node);
    if (role == Qt::DecorationRole) {
        const ImageList* images = images_ ? images_ : SharedTreeImageList();
        if (!images) return {};
        const QVariant picture = images->picture(images->indexOfKey(tree_->shownImage(node)));
        if (picture.canConvert<QPixmap>() && !picture.value<QPixmap>().isNull()) return picture.value<QPixmap>();
        if (picture.canConvert<QIcon>()) return picture;
    }
    return {};
}

void NodeTreeModel::aboutToAdd(int parent, int row) { beginInsertRows(indexOfNode(parent), row, row); }
void NodeTreeModel::added() { endInsertRows(); }
void NodeTreeModel::aboutToRemove(int parent, int row) { beginRemoveRows(indexOfNode(parent), row, row); }
void NodeTreeModel::removed() { endRemoveRows(); }

// Persistent indexes hold the view's selection and expansion, so their serials are noted while the
// old order still stands. Both lists run in parallel and must stay so until reordered() uses them.
void NodeTreeModel::aboutToReorder() {
    emit layoutAboutToBeChanged();
    reorderFrom_ = persistentIndexList();
    reorderSerials_.clear();
    for (const QModelIndex& i : reorderFrom_) reorderSerials_.push_back(i.internalId());
}

// Pairs each old index with one for the same serial at its new row: serial 7 moved from row 2 to
// row 0 turns (2, 7) into (0, 7).
void NodeTreeModel::reordered() {
    QModelIndexList to;
    for (std::uint64_t serial : reorderSerials_) to.append(indexOfNode(tree_->indexOfSerial(serial)));
    changePersistentIndexList(reorderFrom_, to);
    reorderFrom_.clear();
    reorderSerials_.clear();
    emit layoutChanged();
}

void NodeTreeModel::aboutToClear() { beginResetModel(); }
void NodeTreeModel::cleared() { endResetModel(); }

void NodeTreeModel::nodeChanged(int node) {
    const QModelIndex i = indexOfNode(node);
    emit dataChanged(i, i);
    emit nodeStateChanged(node);
}

// Forgets the tree inside a reset, so the rows vanish for the view and the destructor does not
// call removeObserver() on a tree that is gone.
void NodeTreeModel::treeDestroyed() {
    beginResetModel();
    tree_ = nullptr;
    endResetModel();
}

NodeTreeView::NodeTreeView(NodeTree* tree, ImageList* images, QWidget* parent)
    : QTreeView(parent), model_(new NodeTreeModel(tree, images, this)) {
    // Must precede the connections below, since setModel() creates the selection model they use.
    setModel(model_);
    header()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    auto toTree = [this](const QModelIndex& index, bool expanded) {
        if (!applying_ && model_->tree()) model_->tree()->setExpanded(model_->nodeOf(index), expanded);
    };
    connect(this, &QTreeView::expanded, this, [toTree](const QModelIndex& i) { toTree(i, true); });
    connect(this, &QTreeView::collapsed, this, [toTree](const QModelIndex& i) { toTree(i, false); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (!applying_ && model_->tree()) model_->tree()->select(model_->nodeOf(current));
    });
    connect(model_, &NodeTreeModel::nodeStateChanged, this, &NodeTreeView::applyState);
    // A node may come in already expanded or selected, and the view can take that state only once
    // the row exists.
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        for (int r = first; r <= last; ++r) applyState(model_->nodeOf(model_->index(r, 0, parent)));
    });
}

void NodeTreeView::applyState(int node) {
    NodeTree* tree = model_->tree();
    if (!tree || !tree->isNode(node)) return;
    // setExpanded() and setCurrentIndex() emit their signals at once; while the flag is up the
    // handlers in the constructor ignore them instead of writing the state back to the tree.
    applying_ = true;
    const QModelIndex i = model_->indexOfNode(node);
    if (isExpanded(i) != tree->isExpanded(node)) setExpanded(i, tree->isExpanded(node));
    if (tree->selected() == node && currentIndex() != i) setCurrentIndex(i);
    applying_ = false;
}
