// Cells a table file must give back exactly: UIDLs (any of 0x21-0x7E) and
// the addresses and nicknames of people ("pat.o'hara@example.com",
// "O'Hara"). A table file reads every apostrophe back as a double quote, so
// such a cell holding an apostrophe is written in a form no older file
// holds: a leading blank (these cells are stored trimmed), then the text
// with "%" as "%25" and "'" as "%27". Every other cell, and such a cell
// without an apostrophe, is written as before.
#pragma once

#include "foundation/tables/table_kind.h"

#include <QString>

#include <vector>

namespace ExactCell {

// Which columns of rows of that kind are given back exactly (index: column).
std::vector<bool> ColumnsOf(TableKind kind, int columnCount);

// Whether the text must be written in the escaped form.
bool NeedsEscape(QStringView text);
// The escaped form of the text, blank included.
QString Escaped(QStringView text);
// The text of a cell read back: an escaped form undone, any other as it is.
QString Read(QStringView cell);

}  // namespace ExactCell
