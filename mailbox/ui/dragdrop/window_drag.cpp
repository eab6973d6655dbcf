/*
 * Runs drags by hand from the mouse events of the list's and the tree's viewports. eventFilter
 * hands each press, move and release to listMouse or treeMouse, which pass the point to drag_ and
 * act on the state it then reports. While a drag runs, hover() marks the node under the pointer
 * and pictureShow() holds an application-wide cursor; a release over a node goes to dropRows or
 * dropFolder. Both read what they need first, then call reset(), then let DragRules decide. Table
 * rows count from 1, with 0 for none, and node 0 means no node.
 */
#include "mailbox/ui/dragdrop/window_drag.h"

#include "foundation/tables/image_list.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/tables/table.h"
#include "foundation/ui/form_place.h"
#include "mailbox/frame/tree_form.h"
#include "foundation/ui/node_list_view.h"
#include "mailbox/ui/tree/folder_tree_view.h"
#include "maillib/companions/main_program_hooks.h"
#include "proxy/core/work_lock.h"
#include "store/tree/folder_tree.h"
#include "store/tree/tree_nodes.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPixmap>

namespace {

// A folder drop runs under the work lock; refused, it is dropped silently.
int FolderLockTake() { return ProxyModule::WorkLockTake(TreeForm::kWorkOwner) == -1 ? -1 : 0; }
void FolderLockFree() { ProxyModule::WorkLockFree(TreeForm::kWorkOwner); }

bool IsMouse(const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: return true;
    default: return false;
    }
}

}  // namespace

WindowDrag::WindowDrag(FolderTree& tree, FolderTreeView* treeView, NodeListView* listView, Table& list, Links links,
                       QObject* parent)
    : QObject(parent), tree_(tree), treeView_(treeView), listView_(listView), list_(list), links_(std::move(links)) {
    // An item view gets its mouse events on the viewport, so a filter on the view itself would
    // miss them.
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(treeView_), static_cast<QAbstractItemView*>(listView_)}) {
        view->viewport()->installEventFilter(this);
        // Moves without a button give a pane the focus.
        view->viewport()->setMouseTracking(true);
    }
}

// The override cursor belongs to the application, so it would outlast this object if a drag were
// still showing it.
WindowDrag::~WindowDrag() { pictureEnd(); }

// The state drops one pending drag per call, so the picture goes only once both the list's and the
// tree's states are 0.
void WindowDrag::reset() {
    drag_.reset();
    if (drag_.listState() == 0 && drag_.treeState() == 0) pictureEnd();
    treeView_->setDropHighlight(0);
}

// True keeps the event from the view, false lets the view handle it as usual. The casts rely on
// IsMouse letting only mouse event types through.
bool WindowDrag::eventFilter(QObject* watched, QEvent* event) {
    if (IsMouse(event)) {
        if (watched == listView_->viewport()) return listMouse(static_cast<QMouseEvent*>(event));
        if (watched == treeView_->viewport()) return treeMouse(static_cast<QMouseEvent*>(event));
    }
    return QObject::eventFilter(watched, event);
}

QPointF WindowDrag::twips(const QMouseEvent* event) { return event->globalPosition() * BaseModule::kTwipsPerPixel; }

bool WindowDrag::listMouse(QMouseEvent* event) {
    const QPointF at = twips(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const bool right = event->button() == Qt::RightButton;
        drag_.listPress(right, at.x(), at.y());
        heldRow_ = 0;
        if (right) return false;
        // indexAt gives row -1 off the rows, which becomes 0 here; model row 2 becomes table row
        // 3.
        const int row = listView_->indexAt(event->position().toPoint()).row() + 1;
        // Passed on, this press could make the view select the one row and lose the others before
        // the drag starts. With Ctrl or Shift held the view gets the press and changes the
        // selection itself.
        if (row > 0 && event->modifiers() == Qt::NoModifier && list_.isSelected(row) && selectedRows() > 1) {
            heldRow_ = row;
            return true;
        }
        return false;
    }
    case QEvent::MouseMove:
        if (drag_.listState() == 1) {
            const QString shown = drag_.listMove(at.x(), at.y(), links_.shown(), list_.rowCount(), selectedRows());
            if (shown.isEmpty()) return drag_.listState() != 0;  // a press on a list that may be dragged selects nothing by moving
            pictureShow(shown);
        }
        // The state is read again here, so the move that starts the drag also marks its node.
        if (drag_.listState() == 2) {
            hover(event->globalPosition());
            return true;
        }
        if (event->buttons() == Qt::NoButton) pointedAt(listView_);
        return false;
    default: break;
    }
    // The release.
    const int state = drag_.listState();
    if (state == 2) {
        if (const int node = nodeAt(event->globalPosition())) {
            dropRows(node);
            return true;
        }
    } else if (state == 1 && heldRow_ > 0) {
        // The press was kept from the view, so the single selection it would have made is made
        // now: held table row 3 is model row 2.
        const QModelIndex index = listView_->model()->index(heldRow_ - 1, 0);
        listView_->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    heldRow_ = 0;
    reset();
    return state == 2;
}

bool WindowDrag::treeMouse(QMouseEvent* event) {
    const QPointF at = twips(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A refused press is swallowed, so it does not change the tree's selection.
        if (!drag_.treePress(event->button() == Qt::RightButton, at.x(), at.y(), nodeAt(event->globalPosition()),
                             links_.listFilling())) {
            MainProgramCall::Beep();
            return true;
        }
        return false;
    case QEvent::MouseMove:
        if (event->buttons() == Qt::NoButton) {
            if (drag_.treeState() <= 0) pointedAt(treeView_);
            return false;
        }
        if (drag_.treeState() >= 1) {
            const int pressed = drag_.treePressNode();
            const QString fixedKey = tree_.key(TreeModule::FixedAncestorIndex(tree_, pressed));
            if (drag_.treeMove(at.x(), at.y(), fixedKey, links_.listFilling())) pictureShow(DragRules::kOneRowPicture);
            if (drag_.treeState() >= 3) hover(event->globalPosition());
        }
        // A held button never moves the tree's selection: only a drop does anything.
        return true;
    default: break;
    }
    if (drag_.treeState() >= 3) {
        if (const int node = nodeAt(event->globalPosition())) dropFolder(node);
        else reset();
        return true;
    }
    drag_.treeRelease();
    return false;
}

// With a button held the pressed widget goes on getting moves from outside itself, and a list drag
// reports points from the list's viewport; hence screen coordinates and the test against the
// tree's visible area.
int WindowDrag::nodeAt(QPointF global) const {
    const QWidget* viewport = treeView_->viewport();
    const QPoint at = viewport->mapFromGlobal(global).toPoint();
    if (!viewport->rect().contains(at)) return 0;
    return treeView_->nodeModel()->nodeOf(treeView_->indexAt(at));
}

// The node under the pointer is the drop target shown; a closed one with
// children opens.
void WindowDrag::hover(QPointF global) {
    const int node = nodeAt(global);
    treeView_->setDropHighlight(node);
    if (node != 0 && tree_.children(node) > 0 && !tree_.isExpanded(node)) tree_.setExpanded(node, true);
}

void WindowDrag::dropRows(int node) {
    const DragRules::ShownNode shown = links_.shown();
    reset();
    DragRules::RowDrop operation = DragRules::RowDrop::None;
    const QString target = DragRules::CheckRowDrop(tree_, shown, tree_.key(node), operation);
    if (target.isEmpty()) MainProgramCall::Beep();
    else if (links_.rowsDropped) links_.rowsDropped(operation, target);
    treeView_->setDropHighlight(0);
}

void WindowDrag::dropFolder(int node) {
    const DragRules::ShownNode shown = links_.shown();
    // The key is read before reset() ends the drag that knows the pressed node.
    const QString source = tree_.key(drag_.treePressNode());
    reset();
    // Whatever the outcome, the user has been told all there is: the check and
    // the move show their refusals, and a drop while other work holds the lock
    // is meant to do nothing (no beep, as for a refused target).
    DragRules::DropFolder(tree_, shown, tree_.key(node), source, FolderLockTake, FolderLockFree);
    treeView_->setDropHighlight(0);
}

void WindowDrag::pictureShow(const QString& key) {
    QCursor cursor(Qt::DragMoveCursor);
    if (const ImageList* images = SharedTreeImageList()) {
        const QVariant picture = images->picture(images->indexOfKey(key));
        if (picture.canConvert<QPixmap>() && !picture.value<QPixmap>().isNull()) cursor = QCursor(picture.value<QPixmap>());
        else if (picture.canConvert<QIcon>()) cursor = QCursor(picture.value<QIcon>().pixmap(32));
    }
    // Qt stacks override cursors: the first picture pushes one and later ones replace it, so the
    // single restore in pictureEnd() is enough. A non-empty picture_ marks the pushed cursor, so
    // key must not be empty.
    if (picture_.isEmpty()) QApplication::setOverrideCursor(cursor);
    else QApplication::changeOverrideCursor(cursor);
    picture_ = key;
}

void WindowDrag::pictureEnd() {
    if (picture_.isEmpty()) return;
    picture_.clear();
    QApplication::restoreOverrideCursor();
}

void WindowDrag::pointedAt(QWidget* view) const {
    if (links_.pointed) links_.pointed(view);
}

// One, or more than one: counting stops at two.
int WindowDrag::selectedRows() const {
    int count = 0;
    for (int row = 1; row <= list_.rowCount() && count < 2; ++row)
        if (list_.isSelected(row)) ++count;
    return count;
}
