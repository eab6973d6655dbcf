/*
 * Implements a plain text box whose height follows its wrapped text. Text changes and resizes both
 * lead to a recount of the laid-out lines; when the capped count differs from the stored one, the
 * layout is asked to read the size hints again, and these are computed from that stored count. Key
 * and paste handling keep line breaks from being entered.
 */
#include "composer/ui/growing_text_box.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextLayout>

namespace ComposeWindowUi {

GrowingTextBox::GrowingTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextBox::fitHeight);
}

void GrowingTextBox::setText(const QString& text) {
    setPlainText(text);
    moveCursor(QTextCursor::End);
}

int GrowingTextBox::textLines() const {
    int lines = 0;
    // A block not yet laid out reports no lines, so each block counts as at least one.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += block.layout() ? qMax(1, block.layout()->lineCount()) : 1;
    return qMax(1, lines);
}

int GrowingTextBox::shownLines() const { return shown_; }

QSize GrowingTextBox::sizeHint() const {
    const int margins = int(2 * document()->documentMargin()) + 2 * frameWidth() + contentsMargins().top() +
                        contentsMargins().bottom();
    // With line spacing 16, three shown lines, a document margin of 4 and a frame of 1, the height
    // is 48 + 8 + 2 = 58, plus any contents margins.
    return {QPlainTextEdit::sizeHint().width(), fontMetrics().lineSpacing() * shown_ + margins};
}

QSize GrowingTextBox::minimumSizeHint() const { return {QPlainTextEdit::minimumSizeHint().width(), sizeHint().height()}; }

void GrowingTextBox::fitHeight() {
    const int shown = qMin(textLines(), kMostLines);
    // Stopping on an unchanged count also ends the round in which a new height causes a resize,
    // which calls this again.
    if (shown == shown_) return;
    shown_ = shown;
    updateGeometry();
}

void GrowingTextBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit returnPressed();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void GrowingTextBox::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) return;
    QString text = source->text();
    // The pair is replaced first; otherwise one Windows line break would become two blanks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
    textCursor().insertText(text);
}

void GrowingTextBox::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    // A new width can change the wrapping, so the count follows the base class's own resize work.
    fitHeight();
}

}  // namespace ComposeWindowUi
