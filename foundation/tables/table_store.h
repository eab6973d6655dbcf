// Cell access, sorting, column display settings and searches on tables. Bad
// row or column numbers give "" or 0 and change nothing.
#pragma once

#include <QString>
#include <QVariantList>

#include <cstdint>

class Table;

namespace LVBaseModule {

// A value of FindRowMulti's modes 3 and 4: any non-empty cell.
inline const QVariant kAnyNonEmptyCell = QVariant::fromValue(nullptr);

// Cell 0 is the item text. "" for row < 1, row > count, column < 0 or column
// not below the column count.
QString GetCell(const Table& table, int row, int column);
void SetCell(Table& table, int row, int column, const QString& text);

// setKey -1 sets the key and order first; otherwise a key beyond the columns
// falls back to cell 0 descending. Sorts once when the table has columns and
// column is not above their count.
void SortTable(int setKey, Table& table, int column, int order);
// A click on the header of cell `column`: flips the order, sorts by the
// column, then sizes it to its contents within 250..3000 twips.
void SortAndFitColumn(int column, Table& table);
// Sizes column header to its contents within 250..3000 twips.
void FitColumn(Table& table, int header);
// The display position of every column as "00", in column order.
QString ColumnOrderText(const Table& table);
// Applies a visibility text (one digit per column; "2".."9" also marks the
// sort column) and an order text (two digits per column). visibility comes
// back padded with "0" to the column count.
void ColumnViewSet(QString& visibility, const QString& order, Table& table, int sortFlag);
// Applies the column settings stored for listKind to the mail list that the
// mailbox window shows; returns listKind.
int MailListColumnSet(int listKind, int sortFlag);
// Sizes every shown column (wider than 10 twips) to its contents within
// 250..3000 twips, in the report view; then shows or hides the table
// (visible 0 hides it, any other value shows it, -1 also gives it the focus).
inline constexpr int kHidden = 0;
inline constexpr int kShown = 1;
inline constexpr int kShownWithFocus = -1;
void ColumnWidthFitAll(Table& table, int visible);
void SelectRow(Table& table, int row, int select);

// Searches: a row number, or 0.
int FindRow(const Table& table, int column, const QString& value, int startRow);
// pairs: column, value, column, value ... and optionally a start row last.
// mode 0 exact (ignoring case), 1 pattern (either side may be one), 2 exact
// first, else the first pattern match. Modes 3 and 4 are 1 and 2 for values
// from outside (a mail's headers): only the cell may be a pattern, and the
// value kAnyNonEmptyCell accepts any cell that is not empty.
int FindRowMulti(const Table& table, int mode, const QVariantList& pairs);
// Bisection on a table sorted ascending by column (sortFirst -1 sorts first).
// A text key compares ignoring case; a number key compares with the number at
// the start of each cell, within one half.
int BinaryFindRow(Table& table, int column, const QString& key, int sortFirst);
int BinaryFindRow(Table& table, int column, double key, int sortFirst);
// A cell read as a number the way the searches read it: the number at its
// start, blanks skipped; 0 for none.
double CellNumber(QStringView text);

}  // namespace LVBaseModule

namespace LVModule {

// The first row whose cell and value contain one another (ignoring case).
int RowContainFind(const Table& table, int column, const QString& value);
// The first row whose cells 0..n-1 equal those of otherRow of otherTable, n
// being otherTable's column count.
int SameRowFind(const Table& table, const Table& otherTable, int otherRow);

}  // namespace LVModule

// What the mailbox window lends to MailListColumnSet: its shown mail list
// and the column settings stored per list kind.
class MailListColumnSource {
public:
    virtual ~MailListColumnSource() = default;
    virtual Table* shownMailList() = 0;
    virtual QString visibilityText(int listKind) = 0;
    virtual QString orderText(int listKind) = 0;
    // The column chooser's new visibility text of a list kind.
    virtual void setVisibilityText(int listKind, const QString& text) = 0;
};
void SetMailListColumnSource(MailListColumnSource* source);
// The lent source, null while no mailbox window lends one.
MailListColumnSource* MailListColumnSourceGet();
