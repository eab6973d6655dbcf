/*
 * Searches a text box for a string, marks the hit, and keeps past searches in a combo box.
 * FindInText returns the 1-based place where the next search begins, so a caller goes on by
 * passing the result back as start. The history lives in the combo with the newest on top;
 * FindHistoryRestore and FindHistoryStore move it from and to one setting per window, as a text
 * with ";" after each entry.
 */
#include "foundation/find_module.h"

#include "foundation/settings_names.h"
#include "foundation/settings_store.h"

#include <QComboBox>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace FindModule {

namespace {

const QString kHistorySeparator = QStringLiteral(";");

// The marking is merged into the document's own format, so it stays when the selection moves on.
void markMatch(QTextEdit* textControl, qsizetype at, qsizetype length) {
    QTextCursor cursor(textControl->document());
    cursor.setPosition(static_cast<int>(at));
    cursor.setPosition(static_cast<int>(at + length), QTextCursor::KeepAnchor);
    QTextCharFormat mark;
    mark.setForeground(QColor(255, 0, 0));
    mark.setFontWeight(QFont::Bold);
    mark.setFontUnderline(true);
    cursor.mergeCharFormat(mark);
    textControl->setTextCursor(cursor);
}

}  // namespace

int FindInText(QTextEdit* textControl, const QString& text, int start, int options) {
    if (!textControl || text.isEmpty()) return 0;
    const QString plain = textControl->toPlainText();
    if (start < 1 || start > plain.size()) start = 1;
    const Qt::CaseSensitivity cs = (options & kMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype at = plain.indexOf(text, start - 1, cs);
    // Wraps round to the top; this also finds a match that begins before start and reaches past
    // it.
    if (at < 0) at = plain.indexOf(text, 0, cs);
    if (at < 0) return 0;
    markMatch(textControl, at, text.size());
    // In "abcabc", finding "abc" at 0 returns 4; finding it at 3 gives 7, past the size of 6, so 1
    // is returned. 0 is kept for no match.
    const qsizetype next = at + text.size() + 1;
    return next > plain.size() ? 1 : static_cast<int>(next);
}

void FindHistoryAdd(QComboBox* combo, const QString& text) {
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            // The old entry goes so that the text moves to the top in its new spelling.
            combo->removeItem(i);
            break;
        }
    }
    combo->insertItem(0, text);
    if (combo->isEditable())
        combo->setEditText(text);
    else
        combo->setCurrentIndex(0);
}

void FindHistoryLoad(QComboBox* combo, const QString& savedText) {
    combo->clear();
    QString rest = savedText;
    while (!rest.isEmpty() && combo->count() < kHistoryEntries) {
        QString head;
        rest = TextSplit(rest, head, kHistorySeparator);
        // Empty pieces take no place in the history: "a;;b" gives two entries.
        if (!head.isEmpty()) combo->addItem(head);
    }
}

QString FindHistoryJoin(const QComboBox* combo, const QString& separator) {
    QString joined;
    for (int i = 0; i < combo->count() && i < kHistoryEntries; ++i) joined += combo->itemText(i) + separator;
    return joined;
}

QString TextSplit(const QString& text, QString& head, const QString& separator) {
    // Only the separator's first character counts. When it is not found the rest is empty, which
    // ends the loop in FindHistoryLoad.
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator[0]);
    if (at < 0) {
        head = text;
        return {};
    }
    head = text.left(at);
    return text.mid(at + 1);
}

void FindHistoryRestore(QComboBox* combo, const QString& windowName) {
    FindHistoryLoad(combo,
                    SettingsStore::GetSetting(SettingsNames::kAppOstrel, windowName, SettingsNames::kKeyFindHistory));
}

void FindHistoryStore(const QComboBox* combo, const QString& windowName) {
    SettingsStore::SaveSetting(SettingsNames::kAppOstrel, windowName, SettingsNames::kKeyFindHistory,
                               FindHistoryJoin(combo, kHistorySeparator));
}

}  // namespace FindModule
