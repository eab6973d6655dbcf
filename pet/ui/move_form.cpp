/*
 * Turns the scanned bitmaps into finished cells, shows one of them in a window of its shape, and
 * hands mouse and close events to callbacks. stripPaint must have filled frames_ before ImgUpDate
 * shows anything; ImgUpDate then notes the frame in shown_, and paintEvent copies that cell. While
 * dragging_ is set the user moves the window and the record's place is left aside.
 */
#include "pet/ui/move_form.h"

#include "pet/pet_texts.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

MoveForm::MoveForm(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Together with the no-focus flag this leaves the keyboard with the window the user is working
    // in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(PetTexts::kWord);
    resize(64, 64);
}

namespace {

// The view shares the bytes, so they must be the same ones that were scanned: sliced needs offset
// and size to lie inside them.
QImage bitmapAt(const QByteArray& bytes, const MotionFile::Bitmap& b) {
    return QImage::fromData(QByteArrayView(bytes).sliced(b.offset, b.size), "BMP");
}

}  // namespace

void MoveForm::stripPaint(const QByteArray& bytes, const MotionFile::Scan& scan, int cellW, int cellH) {
    frames_.clear();
    // No frame counts as shown, so the next ImgUpDate sets the mask and repaints even for the same
    // frame number.
    shown_ = -1;
    // Never more cells than the bound allows, whatever the scan holds.
    const int count = MotionFile::FramesThatFit(scan.frameCount(), cellW, cellH);
    frames_.reserve(size_t(count));
    for (int k = 0; k < count; ++k) {
        Frame f;
        // A bitmap that cannot be read leaves its cell empty.
        QImage picture = bitmapAt(bytes, scan.pictures[size_t(k)]);
        QImage mask = bitmapAt(bytes, scan.masks[size_t(k)]);
        f.image = QImage(cellW, cellH, QImage::Format_ARGB32_Premultiplied);
        f.image.fill(Qt::transparent);
        if (!picture.isNull()) {
            QPainter p(&f.image);
            p.drawImage(QRect(0, 0, cellW, cellH), picture);
        }
        if (!mask.isNull()) {
            // scaled picks nearest pixels by default, so black and white stay pure and no grey
            // edge counts as pet.
            const QImage cell = mask.scaled(cellW, cellH).convertToFormat(QImage::Format_RGB32);
            // Cut the picture out by its mask; the shape is the runs of
            // each row that are the pet.
            for (int y = 0; y < cellH; ++y) {
                const auto* m = reinterpret_cast<const QRgb*>(cell.constScanLine(y));
                auto* px = reinterpret_cast<QRgb*>(f.image.scanLine(y));
                int run = -1;
                // Goes one step past the last column to close a run that touches the right edge:
                // in a cell 8 wide, pet from 5 to 7 is added at x = 8 with width 3.
                for (int x = 0; x <= cellW; ++x) {
                    const bool pet = x < cellW && (m[x] & 0xFFFFFF) != 0xFFFFFF;
                    if (x < cellW && !pet) px[x] = 0;
                    if (pet && run < 0) run = x;
                    if (!pet && run >= 0) {
                        f.shape += QRect(run, y, x - run, 1);
                        run = -1;
                    }
                }
            }
        } else {
            f.shape = QRegion(0, 0, cellW, cellH);
        }
        frames_.push_back(std::move(f));
    }
}

void MoveForm::ImgUpDate(const PetDraw& d) {
    if (frames_.empty()) return;
    const int frame = qBound(0, d.frame, int(frames_.size()) - 1);
    const QRect place(d.place.left, d.place.top, d.place.width(), d.place.height());
    if (place != place_ && !dragging_) {
        place_ = place;
        setGeometry(place);
    }
    if (frame != shown_ || d.full) {
        // The shape depends on the frame alone, so a full draw of the same frame only repaints.
        if (frame != shown_) setMask(frames_[size_t(frame)].shape);
        shown_ = frame;
        update();
    }
}

void MoveForm::paintEvent(QPaintEvent*) {
    if (shown_ < 0 || shown_ >= int(frames_.size())) return;
    QPainter p(this);
    // Replaces the pixels instead of blending, so the cell's transparent parts leave nothing of
    // the former frame.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, frames_[size_t(shown_)].image);
}

void MoveForm::mousePressEvent(QMouseEvent* e) {
    // Where in the window the pointer took hold; each move keeps that point under it.
    grab_ = e->globalPosition().toPoint() - pos();
    if (pressed) pressed(e->button() == Qt::RightButton);
}

void MoveForm::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton)) return;
    if (!dragging_) {
        dragging_ = true;
        if (dragStarted) dragStarted();
    }
    move(e->globalPosition().toPoint() - grab_);
}

void MoveForm::mouseReleaseEvent(QMouseEvent*) {
    if (dragging_) {
        dragging_ = false;
        // Takes over where the window was dropped, so the next record is compared with its real
        // place. A drag ends here without counting as a click.
        place_ = geometry();
        if (dragEnded) dragEnded();
        return;
    }
    if (released) released();
}

void MoveForm::closeEvent(QCloseEvent* e) {
    if (closeAsked && !closeAsked())
        e->ignore();
    else
        e->accept();
}
