/*
 * Lays out and paints the balloon from one PetBalloon record. Start_Com stores the record, shapes
 * the window, fills the list for a menu and shows it; paintEvent later draws from the stored copy.
 * In a menu the two share the work: the title is painted and the entries are list rows.
 */
#include "pet/ui/pet_msg_box.h"

#include "pet/pet_texts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <cmath>

namespace {

QColor colourOf(const PetColor& c) { return QColor(c.red, c.green, c.blue); }

}  // namespace

PetMsgBox::PetMsgBox(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint), list_(new QListWidget(this)) {
    setFont(BalloonFont());
    setWindowTitle(PetTexts::kWord);
    list_->hide();
    list_->setFrameShape(QFrame::NoFrame);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (entryChosen) entryChosen(item ? list_->row(item) : -1);
    });
}

// Static, so that text can be measured in this font before a balloon exists; PetWindows does so
// for its text sizes.
QFont PetMsgBox::BalloonFont() {
    QFont font;
    // The station's font where it is installed, else the IPA Gothic of Debian.
    font.setFamilies({PetTexts::kBalloonFont, QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック")});
    font.setPointSize(9);
    return font;
}

void PetMsgBox::Start_Com(const PetBalloon& b) {
    balloon_ = b;
    list_->hide();
    const PetRect& r = b.window;
    // The box with corners cut by 20 × 20 ellipses, and the tail.
    QPainterPath box;
    box.addRoundedRect(QRectF(b.boxOffset, b.tailHeight, b.boxRight - b.boxOffset, b.boxBottom - b.tailHeight), 10,
                       10);
    QPainterPath tail;
    tail.addPolygon(QPolygonF(QPolygon({b.tail[0], b.tail[1], b.tail[2], b.tail[0]})));
    // The outline is the union of box and tail, in coordinates of the window itself. What lies
    // outside it is neither drawn nor clickable.
    const QRegion shape = QRegion(box.toFillPolygon().toPolygon()) + QRegion(tail.toFillPolygon().toPolygon());
    setGeometry(r.left, r.top, r.width(), r.height());
    setMask(shape);
    if (b.menuMode != 0) {
        list_->clear();
        for (int i = 1; i < b.lines.size(); ++i) list_->addItem(b.lines[i]);
        QPalette palette = list_->palette();
        palette.setColor(QPalette::Base, colourOf(b.fill));
        palette.setColor(QPalette::Text, colourOf(b.text));
        list_->setPalette(palette);
        list_->setFont(font());
        list_->setGeometry(b.boxOffset + 5, b.y0 + b.lineHeight, b.textWidth - 11, b.textHeight - b.lineHeight - 5);
        list_->setCurrentRow(b.preselected);
        list_->show();
    }
    show();
    raise();
    // A balloon already on show at the same place would get no paint event from show alone, and
    // would keep its old text.
    update();
}

void PetMsgBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), colourOf(balloon_.fill));
    p.setPen(colourOf(balloon_.text));
    const QFontMetrics fm(font());
    const int count = balloon_.menuMode != 0 ? std::min<int>(1, int(balloon_.lines.size())) : int(balloon_.lines.size());
    for (int i = 0; i < count; ++i) {
        const QString& line = balloon_.lines[i];
        // floor also rounds down when a line is wider than the text area: 100 - 105 gives -2.5 and
        // so -3, where whole-number division would give -2.
        const int x = int(std::floor((balloon_.textWidth - fm.horizontalAdvance(line)) / 2.0)) + balloon_.boxOffset;
        const int y = balloon_.y0 + i * balloon_.lineHeight;
        p.drawText(QRect(x, y, fm.horizontalAdvance(line) + 1, balloon_.lineHeight), Qt::AlignLeft | Qt::AlignTop,
                   line);
    }
}
