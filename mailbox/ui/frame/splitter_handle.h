// One of the mailbox window's splitter pictures: the vertical bar, the
// horizontal bar or the handle where they cross. It only reports the mouse
// (any button) with the position inside itself; the window runs the drag.
#pragma once

#include <QWidget>

class SplitterHandle : public QWidget {
    Q_OBJECT
public:
    // index 0 vertical, 1 horizontal, 2 the crossing.
    SplitterHandle(int index, QWidget* parent);
    int index() const { return index_; }

signals:
    void pressed(int index);
    void moved(int index, QPoint at);
    void released(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int index_;
};
