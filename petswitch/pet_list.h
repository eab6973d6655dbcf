// The pet lists: rows of four text cells (name, kind, folder, file) kept in a
// table, the routines that read and write them, and their file form: CP932
// lines ended by CR LF, each cell in double quotes, the cells joined by
// commas. Values are written as they are; a double quote inside one splits
// it when read back. Rows are numbered from 1.
#pragma once

#include <QString>

class Table;

namespace PexoModule {

// Gives a table the four columns of a pet list.
void PetListColumns(Table& list);

QString ListCellGet(const Table& list, int row, int column);
void ListCellSet(Table& list, int row, int column, const QString& value);

// The first row after startRow whose cell matches the pattern (wildcards,
// letter case counts); 0 when none.
int ListRowMatch(const Table& list, int column, const QString& pattern, int startRow);

// The first row after startRow whose name and kind match name and kind as
// patterns, letter case ignored; 0 when none.
int ListPetFind(const Table& list, int nameColumn, const QString& name, int kindColumn, const QString& kind,
                int startRow);

// Writes kind, name and folder (with a closing "/") into the row, appending
// a row for row 0; sets the row's picture; gives the row.
int PetRowSet(Table& list, const QString& kind, const QString& name, const QString& folder, int row);
void PetRowIconSet(Table& list, int row);
// The picture of a kind, numbered from 1; the first ("POST") for an unknown kind.
int PetIconIndex(const QString& kind);

// The file text of all rows (row 0 or out of range) or of one row.
QByteArray PetListBytes(const Table& list, int row);
// Appends the rows of file bytes to the list.
void PetListParse(Table& list, const QByteArray& bytes);

// Replaces the file whole (a temporary file and a rename); false when it
// could not be written, the old file then stays and the family is told
// (once, with the cause, as a failed list save is).
bool PetListSave(const Table& list, const QString& path, int row);
// Appends the file's rows; nothing when the file is missing or unreadable.
void PetListLoad(Table& list, const QString& path);

}  // namespace PexoModule
