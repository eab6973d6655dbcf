// Dragging in the mailbox window: the selected rows of the main list and a
// folder of the tree onto a tree node. The window runs the drag itself from
// the mouse events of the two views (not the desktop's drag loop): the
// pointer shows the drag picture, the node under it is highlighted and
// opened, a release over a node drops, a release anywhere else or Esc ends
// the drag.
#pragma once

#include "mailbox/dragdrop/drag_rules.h"

#include <QObject>
#include <QPointF>
#include <QString>

#include <functional>

class FolderTree;
class FolderTreeView;
class NodeListView;
class QAbstractItemView;
class QMouseEvent;
class QWidget;
class Table;

class WindowDrag : public QObject {
    Q_OBJECT
public:
    struct Links {
        // The node whose list is shown, with its fixed ancestor.
        std::function<DragRules::ShownNode()> shown;
        // True while the main list is being filled.
        std::function<bool()> listFilling;
        // Rows dropped on a target the check accepted.
        std::function<void(DragRules::RowDrop operation, const QString& target)> rowsDropped;
        // The pointer moved over the tree or the list with no drag under way
        // (focus follows it).
        std::function<void(QWidget* view)> pointed;
    };

    WindowDrag(FolderTree& tree, FolderTreeView* treeView, NodeListView* listView, Table& list, Links links,
               QObject* parent = nullptr);
    ~WindowDrag() override;

    // Ends one pending drag, the list's first (Esc, a release away from the tree).
    void reset();

    const DragRules::DragState& state() const { return drag_; }
    // The picture the pointer shows for the running drag, "" none.
    const QString& picture() const { return picture_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool listMouse(QMouseEvent* event);
    bool treeMouse(QMouseEvent* event);
    static QPointF twips(const QMouseEvent* event);
    // The tree node under a point of the screen; 0 outside the tree or on
    // empty tree space.
    int nodeAt(QPointF global) const;
    void hover(QPointF global);
    void dropRows(int node);
    void dropFolder(int node);
    void pictureShow(const QString& key);
    void pictureEnd();
    int selectedRows() const;
    void pointedAt(QWidget* view) const;

    FolderTree& tree_;
    FolderTreeView* treeView_;
    NodeListView* listView_;
    Table& list_;
    Links links_;
    DragRules::DragState drag_;
    QString picture_;
    // A press on one of several selected rows keeps them for a drag; the
    // release of a press that did not drag selects that row alone.
    int heldRow_ = 0;
};
