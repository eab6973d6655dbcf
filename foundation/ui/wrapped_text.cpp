/*
 * Lays the whole text out once in the constructor and then settles how many of its lines are
 * shown. Drawing reuses that layout and puts the mark into the height set aside for it.
 */
#include "foundation/ui/wrapped_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

#include <cmath>

namespace {

const QString kMore = QStringLiteral("…");

}  // namespace

WrappedText::WrappedText(const QString& text, const QFont& font, int width, int maxHeight, Qt::Alignment alignment) {
    QString laid = text;
    // QTextLayout handles one paragraph and breaks lines at a line separator, so newlines are
    // converted first.
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout_ = std::make_unique<QTextLayout>(laid, font);
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout_->setTextOption(option);
    qreal y = 0;
    layout_->beginLayout();
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout_->endLayout();
    shownLines_ = layout_->lineCount();
    // A maxHeight of zero or less means no limit.
    if (maxHeight > 0 && y > maxHeight) {
        // The lines that fit above the mark of what is left out, one at least.
        const int more = QFontMetrics(font).height();
        cut_ = true;
        // With lines and mark 20 high and maxHeight 70, lines may end at 50 at most: two are shown
        // and y becomes 60. The first line stays even if it is too tall, so the result can exceed
        // maxHeight.
        shownLines_ = 1;
        while (shownLines_ < layout_->lineCount()) {
            const QTextLine next = layout_->lineAt(shownLines_);
            if (next.y() + next.height() > maxHeight - more) break;
            ++shownLines_;
        }
        const QTextLine last = layout_->lineAt(shownLines_ - 1);
        y = last.y() + last.height() + more;
    }
    size_ = QSize(width, int(std::ceil(y)));
}

WrappedText::~WrappedText() = default;

void WrappedText::draw(QPainter& painter, const QPoint& topLeft) const {
    for (int i = 0; i < shownLines_; ++i) layout_->lineAt(i).draw(&painter, topLeft);
    if (!cut_) return;
    // Taking off the mark's height gives the bottom of the last shown line; it must be measured
    // with the font the constructor used.
    const int shownHeight = size_.height() - QFontMetrics(layout_->font()).height();
    painter.drawText(QRect(topLeft.x(), topLeft.y() + shownHeight, size_.width(), size_.height() - shownHeight),
                     int(layout_->textOption().alignment()), kMore);
}
