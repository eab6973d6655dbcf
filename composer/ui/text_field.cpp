/*
 * Lets the clipboard commands read and change a text box without knowing its widget class. Reads
 * and writes sort the box into a line, a combo box or a multi-line box by cast. The box is held by
 * a QPointer, so once the widget is destroyed the casts give null, reads return an empty string
 * and writes do nothing.
 */
#include "composer/ui/text_field.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace ComposeWindowUi {

namespace {

QLineEdit* LineOf(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) return line;
    // Null when the combo box is not editable.
    if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->lineEdit();
    return nullptr;
}

}  // namespace

QString WidgetTextField::text() const {
    if (QLineEdit* line = LineOf(box_)) return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box_)) return plain->toPlainText();
    return {};
}

QString WidgetTextField::selectedText() const {
    if (QLineEdit* line = LineOf(box_)) return line->selectedText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box_))
        return plain->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
    return {};
}

void WidgetTextField::replaceSelection(const QString& text) {
    if (QLineEdit* line = LineOf(box_)) {
        line->insert(text);  // the selection goes, if any
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box_)) {
        plain->textCursor().insertText(text);
    }
}

void WidgetTextField::setText(const QString& text) {
    // The combo box is tested before LineOf, which would also answer for an editable one.
    if (auto* combo = qobject_cast<QComboBox*>(box_))
        combo->setEditText(text);
    else if (QLineEdit* line = LineOf(box_))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box_))
        plain->setPlainText(text);
}

void WidgetTextField::focus() {
    if (box_) box_->setFocus();
}

}  // namespace ComposeWindowUi
