#include "foundation/ui/node_list_view.h"

#include "foundation/controls/list_control.h"
#include "foundation/tables/table.h"
#include "foundation/ui/table_header_layout.h"
#include "foundation/ui/table_model.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QMimeData>
#include <QUrl>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShowEvent>
#include <QItemSelection>
#include <QTimer>

#include <algorithm>
#include <utility>

NodeListView::NodeListView(Table& table, QWidget* parent)
    : QTableView(parent), table_(table), model_(new TableModel(&table, this)) {
    // Connected before the view's own handlers, so the flag is up when the
    // view moves the current row off a row being removed.
    connect(model_, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { rowsLeaving_ = true; });
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { rowsLeaving_ = false; });
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setShowGrid(false);
    setWordWrap(false);
    setSortingEnabled(false);
    // Rows of one height: the view never measures 100,000 rows.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    headerLayout_ = new TableHeaderLayout(model_, horizontalHeader());
    connect(model_, &TableModel::displayChanged, this, &NodeListView::followTable);
    connect(model_, &QAbstractItemModel::modelReset, this, &NodeListView::followTable);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &NodeListView::selectionToTable);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &NodeListView::headerClicked);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (!current.isValid() || rowsLeaving_ || syncing_ || focusing_) return;
        if (handling_) pickedRow_ = current.row() + 1;
        else emit rowPicked(current.row() + 1);
    });
    followTable();
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

void NodeListView::followFocusRequests() {
    followsFocus_ = true;
    followTable();
}

bool NodeListView::askPending() const {
    return scrollsFollowed_ != table_.scrollRequests() || (followsFocus_ && table_.hasFocusRequest());
}

void NodeListView::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    // A scroll or focus asked for while the list was hidden is followed now.
    if (askPending() && !selectionQueued_) {
        selectionQueued_ = true;
        QTimer::singleShot(0, this, &NodeListView::selectionFromTable);
    }
}

void NodeListView::focusInEvent(QFocusEvent* event) {
    // Given the focus without a current row, the view makes its first row
    // current: the window was only brought forward, nobody picked a row.
    focusing_ = true;
    QTableView::focusInEvent(event);
    focusing_ = false;
}

namespace {

// The local files a drag carries; none for anything else.
QStringList DroppedFiles(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    return paths;
}

}  // namespace

void NodeListView::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedFiles(event->mimeData()).isEmpty()) QTableView::dragEnterEvent(event);
    else event->acceptProposedAction();
}

void NodeListView::dragMoveEvent(QDragMoveEvent* event) {
    if (DroppedFiles(event->mimeData()).isEmpty()) QTableView::dragMoveEvent(event);
    else event->acceptProposedAction();
}

void NodeListView::dropEvent(QDropEvent* event) {
    const QStringList paths = DroppedFiles(event->mimeData());
    if (paths.isEmpty()) {
        QTableView::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    emit filesDropped(paths);
}

void NodeListView::currentRowSet(int row) {
    const QModelIndex index = model_->index(row - 1, 0);
    if (!index.isValid() || currentIndex().row() == index.row()) return;
    syncing_ = true;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    syncing_ = false;
}

void NodeListView::contextMenuEvent(QContextMenuEvent* event) {
    emit menuRequested(event->globalPos());
    event->accept();
}

void NodeListView::announcedAfter(const std::function<void()>& handling) {
    if (handling_) {
        handling();
        return;
    }
    handling_ = true;
    pickedRow_ = 0;
    handling();
    handling_ = false;
    const int row = std::exchange(pickedRow_, 0);
    if (row == 0 || announcing_) {
        if (row > 0) emit rowPicked(row);
        return;
    }
    announcing_ = true;
    emit rowPicked(row);
    announcing_ = false;
    if (const int opened = std::exchange(doubleClickedRow_, 0); opened > 0)
        openRow(opened, doubleClickHeld_.elapsed());
}

void NodeListView::openRow(int row, qint64 heldMs) {
    const QModelIndex opened = model_->index(row - 1, 0);
    if (!opened.isValid() || currentIndex().row() != row - 1) return;
    openHeldMs_ = heldMs;
    emit doubleClicked(opened);
    openHeldMs_ = 0;
}

void NodeListView::mousePressEvent(QMouseEvent* event) {
    // Every click on a row picks it, also a row that is current already (the
    // fill's row 1, or a row a focus from the keys made current): the view
    // tells only a change of its current row. A click with Ctrl or Shift
    // changes the highlight alone (Ctrl takes it off the current row).
    const bool plain = event->button() == Qt::LeftButton &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
    const QModelIndex pressed = plain ? indexAt(event->position().toPoint()) : QModelIndex();
    announcedAfter([&] {
        QTableView::mousePressEvent(event);
        if (pressed.isValid() && pickedRow_ == 0 && currentIndex().row() == pressed.row())
            pickedRow_ = pressed.row() + 1;
    });
}

// A double click opens the row under the pointer. The view's own handling
// opens only the very row its first press took, which the pick of that
// press may have redrawn or refilled already (the mail shown and stamped
// read, new mail filed meanwhile): it took the second press for a first.
// A double click that comes while that pick's mail is still being shown
// is told once the showing is over, with the time it was held back: the
// station holds its work until then and would drop the open, and the open
// of a mail waits for the showing only so long.
void NodeListView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex under = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !under.isValid()) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    const int row = under.row();
    if (currentIndex().row() != row) {
        QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(),
                          event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                          event->pointingDevice());
        mousePressEvent(&press);
    }
    if (announcing_) {
        doubleClickedRow_ = row + 1;
        doubleClickHeld_.start();
    } else {
        openRow(row + 1);
    }
}

void NodeListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        emit deletePressed();
        event->accept();
        return;
    }
    announcedAfter([&] { QTableView::keyPressEvent(event); });
}

// The list control's views: 0 large icons, 2 list, 3 report.
void NodeListView::followViewMode() {
    constexpr int kIconView = 0;
    constexpr int kSmallIconPixels = 16;
    constexpr int kLargeIconPixels = 32;
    const int mode = table_.viewMode();
    if (mode == shownViewMode_) return;
    shownViewMode_ = mode;
    const bool report = mode == Table::kReportView;
    horizontalHeader()->setVisible(report);
    headerLayout_->setFirstColumnOnly(!report);
    model_->setLargeIcons(mode == kIconView);
    const int icon = mode == kIconView ? kLargeIconPixels : kSmallIconPixels;
    setIconSize(QSize(icon, icon));
    verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height(), icon) + 4);
}

void NodeListView::followTable() {
    followViewMode();
    setEnabled(table_.isEnabled());
    setSelectionMode(table_.multiSelect() ? QAbstractItemView::ExtendedSelection
                                          : QAbstractItemView::SingleSelection);
    if (parentWidget()) setVisible(table_.isVisible());
    // A loop that selects row by row asks once, on the next turn of events.
    if (!selectionQueued_ && !syncing_) {
        selectionQueued_ = true;
        QTimer::singleShot(0, this, &NodeListView::selectionFromTable);
    }
}

void NodeListView::selectionFromTable() {
    selectionQueued_ = false;
    QItemSelection selection;
    const int columns = model_->columnCount();
    if (columns > 0) {
        int first = 0;
        for (int r = 1; r <= table_.rowCount() + 1; ++r) {
            const bool on = r <= table_.rowCount() && table_.isSelected(r);
            if (on && first == 0) first = r;
            if (!on && first != 0) {
                selection.select(model_->index(first - 1, 0), model_->index(r - 2, columns - 1));
                first = 0;
            }
        }
    }
    syncing_ = true;
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // The keys go on from the table's current row. Following it scrolls
    // nothing: the list moves only where the table asks it to, once.
    if (const int current = table_.currentRow(); current > 0 && currentIndex().row() != current - 1) {
        const bool autoScroll = hasAutoScroll();
        setAutoScroll(false);
        selectionModel()->setCurrentIndex(model_->index(current - 1, 0), QItemSelectionModel::NoUpdate);
        setAutoScroll(autoScroll);
    }
    // A request made while the list is hidden (a fill) waits for its show.
    if (isVisible() && scrollsFollowed_ != table_.scrollRequests()) {
        scrollsFollowed_ = table_.scrollRequests();
        // The rows a fill brought are laid out first: the scroll bar knows
        // their extent only then.
        executeDelayedItemsLayout();
        if (table_.scrolledTo() >= 1 && table_.scrolledTo() <= table_.rowCount())
            scrollTo(model_->index(table_.scrolledTo() - 1, 0));
    }
    syncing_ = false;
    // Likewise the focus: a hidden list keeps the ask for its show.
    if (followsFocus_ && isVisible() && table_.takeFocusRequest()) setFocus(Qt::OtherFocusReason);
}

void NodeListView::selectionToTable(const QItemSelection& selected, const QItemSelection& deselected) {
    if (syncing_) return;
    syncing_ = true;
    for (const QItemSelectionRange& range : deselected)
        for (int r = range.top(); r <= range.bottom(); ++r) table_.setSelected(r + 1, false);
    for (const QItemSelectionRange& range : selected)
        for (int r = range.top(); r <= range.bottom(); ++r) table_.setSelected(r + 1, true);
    syncing_ = false;
}

// Each click turns the order over and sorts once in the list's locale order.
void NodeListView::headerClicked(int section) {
    if (columnClick)
        columnClick(section);
    else
        ListControl(table_).titleClicked(section);
}
