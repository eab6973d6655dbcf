#include "face/ui/target_window.h"

#include "face/face_texts.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWindow>

TargetWindow::TargetWindow(QMenu* menu)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), menu_(menu) {
    setObjectName(QStringLiteral("TargetForm"));
    setWindowTitle(FaceTexts::kTargetTitle);
    setFixedSize(kSize, kSize);
    // Only the circle belongs to the window.
    setMask(QRegion(0, 0, kSize + 1, kSize + 1, QRegion::Ellipse));
    setToolTip(FaceTexts::kTargetTip);
}

void TargetWindow::paintEvent(QPaintEvent*) {
    // The smiling face the picker's hint speaks of.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face(0.5, 0.5, kSize - 1, kSize - 1);
    painter.setPen(QPen(QColor(150, 110, 0), 1.2));
    painter.setBrush(QColor(255, 214, 0));
    painter.drawEllipse(face);
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(8.5, 9), 1.6, 2.2);
    painter.drawEllipse(QPointF(15.5, 9), 1.6, 2.2);
    painter.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(6, 8, 12, 10), 200 * 16, 140 * 16);
}

void TargetWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        if (menu_) menu_->popup(event->globalPosition().toPoint());
        return;
    }
    pressAt_ = event->globalPosition().toPoint();
    grabOffset_ = event->position().toPoint();
    moved_ = false;
    systemMove_ = false;
}

void TargetWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QPoint at = event->globalPosition().toPoint();
    if (!moved_) {
        if ((at - pressAt_).manhattanLength() < 2) return;
        moved_ = true;
        // The window manager moves it, as if its caption were dragged.
        systemMove_ = windowHandle() && windowHandle()->startSystemMove();
    }
    if (!systemMove_) move(at - grabOffset_);
}

void TargetWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The release that ends a double-click gives the picker no focus: the
    // paste is about to bring the window under the target to the front.
    if (doubleClick_) {
        doubleClick_ = false;
        emit doubleClicked();
        return;
    }
    if (!moved_) emit clicked();
}

void TargetWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) doubleClick_ = true;
}
