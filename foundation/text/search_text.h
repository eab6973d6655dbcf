// Search inside a text and the search history of a search box, apart from the
// widgets that show them (ui/find_module.h puts them on a text view and a
// combo box). Positions are 1-based.
#pragma once

#include <QString>
#include <QStringList>

namespace FindModule {

// Option bit: upper and lower case differ.
constexpr int kMatchCase = 4;
// Entries of the history that are saved and loaded.
constexpr int kHistoryEntries = 10;

// Where text occurs in plain, looking from start and wrapping to the
// beginning: the 0-based offset of the match, -1 when it does not occur.
qsizetype FindOffset(const QString& plain, const QString& text, int start, int options);

// Where the next search starts after a match at offset `at`: just after the
// match, or 1 when that lies past the end.
int NextSearchStart(qsizetype plainLength, qsizetype at, qsizetype matchLength);

// head = the text before the first separator (one character); returns the
// text after it, "" when there is none.
QString TextSplit(const QString& text, QString& head, const QString& separator);

// Puts text at the top of the history; an entry equal but for case goes.
void HistoryAdd(QStringList& history, const QString& text);

// The history from its saved form: up to ten non-empty parts between ";".
QStringList HistoryLoad(const QString& savedText);

// The saved form: the first ten entries, each followed by separator.
QString HistoryJoin(const QStringList& history, const QString& separator);

// The saved history of a window in the settings store (application "Ostrel",
// section the window's name).
QStringList HistoryRestore(const QString& windowName);
void HistoryStore(const QStringList& history, const QString& windowName);

}  // namespace FindModule
