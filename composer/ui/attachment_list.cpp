/*
 * Turns what the user does on the attachment view into signals and leaves the list itself
 * unchanged; the listener decides what follows. File drops come in through the view or, by way of
 * FileDropCatcher, through another widget, and both use the HasFiles test. AttachFileDialog gets
 * files by asking instead. Row numbers go out counted from 1, while the model counts from 0.
 */
#include "composer/ui/attachment_list.h"

#include "composer/ui/window_texts.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace ComposeWindowUi {

namespace {

// A file list of the file manager: at least one file of this machine.
bool HasFiles(const QMimeData* data) {
    // One local file is enough: a list of a web address and a file passes, and the receiver is
    // then given both entries.
    if (!data || !data->hasUrls()) return false;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return true;
    return false;
}

}  // namespace

AttachmentList::AttachmentList(QWidget* parent) : QTableView(parent) {
    setObjectName(QStringLiteral("TmpListView"));
    setAcceptDrops(true);
    // In a scroll area the drag events arrive at the viewport, which passes them to the handlers
    // below.
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    setWordWrap(false);
    setTextElideMode(Qt::ElideMiddle);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) emit rowOpened(index.row() + 1);
    });
}

void AttachmentList::showTitlesOnly() {
    // Works on the columns of the model set at this moment, so the model has to be set first.
    if (!model()) return;
    for (int column = 1; column < model()->columnCount(); ++column) setColumnHidden(column, true);
    horizontalHeader()->setStretchLastSection(true);
}

QList<int> AttachmentList::selectedRows() const {
    QList<int> rows;
    if (!selectionModel()) return rows;
    // The selection lists cells, not rows: the first row selected across three columns comes three
    // times and is returned once, as 1. The order is that of the selection, not sorted.
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        if (!rows.contains(index.row() + 1)) rows << index.row() + 1;
    return rows;
}

void AttachmentList::dragEnterEvent(QDragEnterEvent* event) {
    if (HasFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The base class would judge each move by what the model accepts, so the file test is repeated
// here to keep the drop allowed.
void AttachmentList::dragMoveEvent(QDragMoveEvent* event) {
    if (HasFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The base class is not called, so the model never sees the drop; new rows can come only from
// whoever handles filesDropped.
void AttachmentList::dropEvent(QDropEvent* event) {
    if (!HasFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit filesDropped(event->mimeData()->urls());
}

// Delete stops here as a signal; other keys keep the table's own handling, such as moving the
// selection.
void AttachmentList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        emit deletePressed();
        return;
    }
    QTableView::keyPressEvent(event);
}

void AttachmentList::mousePressEvent(QMouseEvent* event) {
    // The base class goes first, so the selection already reflects this click when the menu's
    // listener asks for selectedRows().
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::RightButton) emit menuWanted(event->globalPosition().toPoint());
}

// The watched widget becomes the parent and deletes the catcher with itself. dropped is called
// without a test, so it must not be empty.
FileDropCatcher::FileDropCatcher(QWidget* watched, std::function<void(const QList<QUrl>&)> dropped)
    : QObject(watched), dropped_(std::move(dropped)) {
    watched->installEventFilter(this);
    watched->setAcceptDrops(true);
}

// Returning true keeps a file drop from the widget; anything else falls through to the base class,
// so dragged text still reaches the box.
bool FileDropCatcher::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!HasFiles(drag->mimeData())) break;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!HasFiles(drop->mimeData())) break;
        drop->acceptProposedAction();
        dropped_(drop->mimeData()->urls());
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// Blocks until the dialog is closed; ExistingFiles lets several files be chosen, but only ones
// that exist.
QStringList AttachFileDialog(QWidget* parent, const QString& folder) {
    QFileDialog dialog(parent, QString::fromUtf16(Texts::kAttachDialog), folder, QStringLiteral("*.*"));
    dialog.setObjectName(QStringLiteral("AttachFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

}  // namespace ComposeWindowUi
