// Table files: CP932 text, one line per row ended by CR LF, every cell in
// double quotes (a double quote inside a cell is written as an apostrophe, and
// every apostrophe reads back as a double quote), cells joined by commas. The
// password cell of the account table is written in protected form; a UIDL,
// address or nickname cell with an apostrophe in its escaped form
// (exact_cell.h).
#pragma once

#include <QString>

class Table;

namespace TableFile {

// The line of one row, CR LF included, as a save writes it. A CR LF inside a
// cell is written as a lone LF, so that the row stays one line. False when the
// row holds a password that cannot be protected.
bool RowLine(const Table& table, int row, QString& out);

// Appends the rows of decoded file text to the table (see LoadTableFile).
// True when an account table's text held a password in clear. brokenLines,
// when given, gets the number of lines that were no whole row: a field left
// open (a line cut short), more fields than columns or fewer (two lines run
// together, or a line that lost its end).
bool AppendRowsFromText(Table& table, const QString& text, int iconKind, int sizeFlag, int* brokenLines = nullptr);

// The broken lines (as above) of the last load of path; 0 once the file was
// saved since, or when it loaded whole.
int BrokenLinesAtLoad(const QString& path);

}  // namespace TableFile

namespace LVBaseModule {

// Appends the rows of the file to the table. iconKind chooses the row images
// (100 none); sizeFlag -1 with iconKind 1 reformats the size cell of mail rows.
// A missing, unreadable or empty file adds nothing. True when the file wants
// saving again: an account file with a password in clear (written there by
// hand) or open to others. lockFlag -1 takes the busy flag; any other value
// loads without it (a table nobody holds yet, loaded on first use).
bool LoadTableFile(Table& table, const QString& path, int iconKind, int sizeFlag, int lockFlag = -1);

// Rewrites the file from the table, through a temporary file and a rename;
// the account table's file is made readable by its owner only (0600).
// keepDeleted 0 leaves out the rows whose 状態 is exactly "削除"; lockFlag -1
// takes the busy flag (any other value: the caller holds it). False when the
// file could not be written; the old file then stays as it was. A failure is
// told (TellSaveFailure) unless the caller asks for its cause in error to
// tell it in words of its own.
bool SaveTableFile(const Table& table, const QString& path, int keepDeleted, int lockFlag, int* error = nullptr);

}  // namespace LVBaseModule

namespace LVModule {

// Appends the line of one row to the file, creating it when missing. Does not
// take the busy flag. False when nothing could be written. A failure is told
// as a failed save is (TellSaveFailure: once, with its cause); a caller that
// tells it in words of its own (a dialog's message) asks for the cause in
// error (an errno, for WriteCause; 0 when written) and nothing is told here.
bool AppendTableRow(const Table& table, int row, const QString& path, int* error = nullptr);
// Appends the lines of rows first..last in one write, as AppendTableRow
// does one; keepDeleted 0 leaves out the rows whose 状態 is exactly "削除",
// as a save does. True when there was nothing to write.
bool AppendTableRows(const Table& table, int first, int last, const QString& path, int keepDeleted,
                     int* error = nullptr);

// Saves every shared table whose changed flag is -1 and clears its flag; a
// table whose save failed keeps its flag. force 0 returns at once while
// another run is going on. False when a save failed.
bool SaveDirtyTables(int force);

}  // namespace LVModule
