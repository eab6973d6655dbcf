/*
 * Connects the list and offset functions of text/search_text.h to Qt widgets. A search takes the
 * control's plain text, gets an offset from it and paints the match at that offset. The history
 * functions read the combo box into a string list, let a list function work on it and fill the box
 * again, so the box itself holds the history between calls.
 */
#include "foundation/ui/find_module.h"

#include <QComboBox>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace FindModule {

namespace {

// Here at counts from 0, unlike the start position callers pass: at 4 with length 3 selects the
// characters from 4 up to, not including, 7.
void markMatch(QTextEdit* textControl, qsizetype at, qsizetype length) {
    QTextCursor cursor(textControl->document());
    cursor.setPosition(static_cast<int>(at));
    cursor.setPosition(static_cast<int>(at + length), QTextCursor::KeepAnchor);
    QTextCharFormat mark;
    mark.setForeground(QColor(255, 0, 0));
    mark.setFontWeight(QFont::Bold);
    mark.setFontUnderline(true);
    // Merging changes just these three properties; the font family and size of the text stay. The
    // mark belongs to the document, so a later search leaves it in place.
    cursor.mergeCharFormat(mark);
    textControl->setTextCursor(cursor);
}

QStringList itemsOf(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items.append(combo->itemText(i));
    return items;
}

void showItems(QComboBox* combo, const QStringList& items) {
    combo->clear();
    combo->addItems(items);
}

}  // namespace

int FindInText(QTextEdit* textControl, const QString& text, int start, int options) {
    if (!textControl) return 0;
    const QString plain = textControl->toPlainText();
    const qsizetype at = FindOffset(plain, text, start, options);
    if (at < 0) return 0;
    markMatch(textControl, at, text.size());
    return NextSearchStart(plain.size(), at, text.size());
}

void FindHistoryAdd(QComboBox* combo, const QString& text) {
    QStringList history = itemsOf(combo);
    HistoryAdd(history, text);
    showItems(combo, history);
    // The refill also changes what the edit field shows, so the text is set after it.
    if (combo->isEditable())
        combo->setEditText(text);
    else
        combo->setCurrentIndex(0);
}

void FindHistoryLoad(QComboBox* combo, const QString& savedText) { showItems(combo, HistoryLoad(savedText)); }

QString FindHistoryJoin(const QComboBox* combo, const QString& separator) {
    return HistoryJoin(itemsOf(combo), separator);
}

void FindHistoryRestore(QComboBox* combo, const QString& windowName) {
    showItems(combo, HistoryRestore(windowName));
}

void FindHistoryStore(const QComboBox* combo, const QString& windowName) {
    HistoryStore(itemsOf(combo), windowName);
}

}  // namespace FindModule
