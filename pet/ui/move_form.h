// The pet window: borderless, always on top, no taskbar button, exactly one
// frame big, its shape the frame's mask so that clicks fall through where
// the pet is not. It shows the frame the rules give it and passes the
// mouse on.
#pragma once

#include "pet/form/pet_ports.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <vector>

class MoveForm : public QWidget {
    Q_OBJECT
public:
    explicit MoveForm(QWidget* parent = nullptr);

    // The frames of a motion file, each cell w × h: the picture cut out by
    // its mask (white in the mask is not the pet).
    void stripPaint(const QByteArray& bytes, const MotionFile::Scan& scan, int cellW, int cellH);
    // Shows the record's frame, cut out by its mask, at its place.
    void ImgUpDate(const PetDraw& d);
    int framesLoaded() const { return int(frames_.size()); }

    std::function<void(bool right)> pressed;
    std::function<void()> dragStarted;
    std::function<void()> dragEnded;
    std::function<void()> released;
    std::function<bool()> closeAsked;  // true: the close goes on

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    struct Frame {
        QImage image;
        QRegion shape;
    };
    std::vector<Frame> frames_;
    int shown_ = -1;
    QRect place_;
    bool dragging_ = false;
    QPoint grab_;
};
