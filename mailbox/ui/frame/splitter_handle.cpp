/*
 * Turns mouse events on the handle into signals with its index, accepting them so that they do not
 * pass on to the parent; the index also picks the object name and cursor.
 */
#include "mailbox/ui/frame/splitter_handle.h"

#include <QMouseEvent>

SplitterHandle::SplitterHandle(int index, QWidget* parent) : QWidget(parent), index_(index) {
    setObjectName(QStringLiteral("HV_SepaL%1").arg(index));
    setCursor(index == 0 ? Qt::SizeHorCursor : index == 1 ? Qt::SizeVerCursor : Qt::SizeAllCursor);
}

void SplitterHandle::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit pressed(index_);
}

void SplitterHandle::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    emit moved(index_, event->position().toPoint());
}

void SplitterHandle::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    emit released(index_);
}
