// What a table file holds, read from its bytes without making its rows: how
// many rows a load would make, how many of its lines were no whole row, and
// the texts of one column. A count of a box nobody has opened costs a read of
// the file instead of its load. The file's quote, CR and LF bytes are never
// the second byte of a CP932 character, so the bytes split as the decoded
// text does.
#pragma once

#include <QString>
#include <QStringList>

namespace TableFile {

struct FileScan {
    bool read = false;  // false: the file is there but could not be read
    int rows = 0;       // the rows a load would make
    int broken = 0;     // as LoadTableFile counts them
    QStringList cells;  // the column asked for, row by row ("" where a row has none)
};

// Scans the table file at path for a table of `columns` columns; column -1
// gathers no cells. A missing file scans as empty.
FileScan ScanFile(const QString& path, int columns, int column = -1);

// The rows a load of the file would make, the scan kept while the file's
// size and time stand; -1 when the file could not be read.
int RowCountOfFile(const QString& path, int columns);

// The rows of a registered table: its count once loaded, else its file's
// (a load only when the file cannot be read); 0 when none is registered.
int StoredRowCount(int box);

}  // namespace TableFile
