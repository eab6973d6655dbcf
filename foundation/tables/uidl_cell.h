// The UIDL cell of a table file (mail rows and the spam table). A UIDL may
// hold any of 0x21-0x7E, the apostrophe too, but a table file reads every
// apostrophe back as a double quote. So a UIDL with an apostrophe is written
// in a form no older file holds: a leading blank (UIDLs are stored trimmed),
// then the UIDL with "%" as "%25" and "'" as "%27". Every other UIDL, and
// every other cell, is written as before.
#pragma once

#include "foundation/tables/table_kind.h"

#include <QString>

namespace UidlCell {

// The UIDL's column in rows of that kind; -1 when they have none.
int ColumnOf(TableKind kind);

// Whether the UIDL must be written in the escaped form.
bool NeedsEscape(QStringView uidl);
// The escaped form of the UIDL, blank included.
QString Escaped(QStringView uidl);
// The UIDL of a cell read back: an escaped form undone, any other as it is.
QString Read(QStringView cell);

}  // namespace UidlCell
