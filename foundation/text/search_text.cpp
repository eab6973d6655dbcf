/*
 * Searches a text with wrap-around and keeps a most-recent-first history. A 0-based offset from
 * FindOffset goes into NextSearchStart, whose 1-based result is the start of the following search.
 * Saved history is read through HistoryLoad, which peels off entries with TextSplit, and is
 * written through HistoryJoin.
 */
#include "foundation/text/search_text.h"

#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"

namespace FindModule {

namespace {
const QString kHistorySeparator = QStringLiteral(";");
}  // namespace

qsizetype FindOffset(const QString& plain, const QString& text, int start, int options) {
    if (text.isEmpty()) return -1;
    if (start < 1 || start > plain.size()) start = 1;
    const Qt::CaseSensitivity cs = (options & kMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype at = plain.indexOf(text, start - 1, cs);
    // The second pass covers the whole text, so a match that straddles start is found as well.
    if (at < 0) at = plain.indexOf(text, 0, cs);
    return at;
}

// In a text of 10 characters, a match of length 3 at offset 4 gives 8, the 1-based position after
// it; at offset 7 it gives 11, which wraps to 1.
int NextSearchStart(qsizetype plainLength, qsizetype at, qsizetype matchLength) {
    const qsizetype next = at + matchLength + 1;
    return next > plainLength ? 1 : static_cast<int>(next);
}

// Only the first character of separator is looked for and skipped. Without a match, or with an
// empty separator, head takes the whole text.
QString TextSplit(const QString& text, QString& head, const QString& separator) {
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator[0]);
    if (at < 0) {
        head = text;
        return {};
    }
    head = text.left(at);
    return text.mid(at + 1);
}

void HistoryAdd(QStringList& history, const QString& text) {
    for (qsizetype i = 0; i < history.size(); ++i) {
        if (history[i].compare(text, Qt::CaseInsensitive) == 0) {
            history.removeAt(i);
            // Leaving at once matters because the removal has shifted the later indexes.
            break;
        }
    }
    history.prepend(text);
}

QStringList HistoryLoad(const QString& savedText) {
    QStringList history;
    QString rest = savedText;
    while (!rest.isEmpty() && history.size() < kHistoryEntries) {
        QString head;
        rest = TextSplit(rest, head, kHistorySeparator);
        // Empty parts are dropped and do not use up one of the ten places.
        if (!head.isEmpty()) history.append(head);
    }
    return history;
}

QString HistoryJoin(const QStringList& history, const QString& separator) {
    QString joined;
    // Older entries beyond the limit are left out of the saved form but stay in the list.
    for (qsizetype i = 0; i < history.size() && i < kHistoryEntries; ++i) joined += history[i] + separator;
    return joined;
}

QStringList HistoryRestore(const QString& windowName) {
    return HistoryLoad(
        SettingsStore::GetSetting(SettingsNames::kAppOstrel, windowName, SettingsNames::kKeyFindHistory));
}

void HistoryStore(const QStringList& history, const QString& windowName) {
    SettingsStore::SaveSetting(SettingsNames::kAppOstrel, windowName, SettingsNames::kKeyFindHistory,
                               HistoryJoin(history, kHistorySeparator));
}

}  // namespace FindModule
