// The filter lists of the file dialogs: display names and patterns,
// alternating, separated by "|" ("Text(*.txt)|*.txt;*.ini|...").
#pragma once

#include <QString>
#include <QStringList>

namespace FileFilter {

// The station's standard list; filter indexes 1 to 8 select its entries.
QString StandardFilterList();

// The list with every "|" turned into NUL and one more NUL at the end.
QString ToNull(const QString& filter);

// The entries of a NUL-separated list as the dialog shows them: the display
// name, then its patterns in parentheses, blank-separated. "*.*" stands for
// every file, names without a dot too, so it becomes "*".
QStringList NameFilters(const QString& nullList);

// The file name a dialog gives back. One file: its path. Several (a
// multiple selection): the folder, NUL, then the names separated by NUL.
QString ChosenFileName(const QStringList& paths);

// A chosen name with "?" or "*" counts as cancelled.
bool NameRefused(const QString& fileName);

}  // namespace FileFilter
