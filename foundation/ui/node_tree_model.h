// Shows a NodeTree in a QTreeView: rows follow the tree's screen order, the
// Text is the caption and the picture comes from the node's current image key
// in an image list (the tree pictures by default). The tree stays the only
// holder of the data; the model follows its changes. NodeTreeView keeps the
// view's expanded and selected state and the tree's in step both ways.
#pragma once

#include "foundation/controls/node_tree.h"

#include <QAbstractItemModel>
#include <QTreeView>

class ImageList;

class NodeTreeModel : public QAbstractItemModel, private NodeTreeObserver {
    Q_OBJECT
public:
    // images null: the shared tree pictures at the time of drawing.
    explicit NodeTreeModel(NodeTree* tree, ImageList* images = nullptr, QObject* parent = nullptr);
    ~NodeTreeModel() override;

    NodeTree* tree() const { return tree_; }
    // The item of a node (invalid for 0), and the node of an item.
    QModelIndex indexOfNode(int node) const;
    int nodeOf(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // With label editing on, an edit ends in labelEdited; the tree keeps its
    // text until the receiver sets it.
    void setLabelEditing(bool on) { labelEditing_ = on; }
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void labelEdited(int node, const QString& text);
    // Expanded or selected state of a node changed in the tree.
    void nodeStateChanged(int node);

private:
    void aboutToAdd(int parent, int row) override;
    void added() override;
    void aboutToRemove(int parent, int row) override;
    void removed() override;
    void aboutToReorder() override;
    void reordered() override;
    void aboutToClear() override;
    void cleared() override;
    void nodeChanged(int node) override;
    void treeDestroyed() override;

    NodeTree* tree_;
    ImageList* images_;
    bool labelEditing_ = false;
    QModelIndexList reorderFrom_;
    std::vector<std::uint64_t> reorderSerials_;
};

class NodeTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit NodeTreeView(NodeTree* tree, ImageList* images = nullptr, QWidget* parent = nullptr);
    NodeTreeModel* nodeModel() const { return model_; }
    // True while the view follows a change the program made to the tree
    // (not the user's click or key).
    bool followingTree() const { return applying_; }

private:
    void applyState(int node);
    NodeTreeModel* model_;
    bool applying_ = false;
};
