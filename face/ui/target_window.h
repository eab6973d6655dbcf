// The paste target: a small round window that floats above all others and
// shows a smiling face. Dragging moves it, a click gives the picker the
// focus, a double-click pastes, the right button opens the picker's menu.
#pragma once

#include <QWidget>

class QMenu;

class TargetWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 24;

    explicit TargetWindow(QMenu* menu);

signals:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QMenu* menu_;
    QPoint pressAt_;
    QPoint grabOffset_;
    bool moved_ = false;
    bool systemMove_ = false;
    bool doubleClick_ = false;
};
