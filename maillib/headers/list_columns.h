// Name and address columns in list boxes: rows of three TAB-separated
// columns padded to a width, and the small list-box helpers around them. A
// list box is a Table whose rows are its item texts.
#pragma once

#include <QString>

class ListBox;
class Table;

namespace MailBaseModule {

// a, padding, b, padding, c. The padding after a text is (width - its byte
// length in the code page - 7) blanks, none when that is not positive, and a
// TAB.
QString TabColumnTextGet(QStringView a, QStringView b, QStringView c, int width1, int width2);

// The three trimmed columns of such a row; without a TAB the row is a.
void TabColumnTextSplit(const QString& row, QString& a, QString& b, QString& c);

// The top row (0-based) after showing row index: more than 5 rows below the
// top, the list scrolls to keep 5 rows above it; a top row below 5 goes back
// to the start; otherwise the list stays.
int ListTopIndexGet(int index, int topIndex);

// Selects row index (0-based) alone and scrolls as ListTopIndexGet says; the
// list box's scrolledTo() is its top row (1-based, 0 at the start).
void ListIndexShow(Table& listBox, int index);

// Fills the list box with one row per element of the comma-separated list
// (display name, bare address); returns the number of elements.
int AddressListBoxSet(Table& listBox, const QString& list);

// Adds the text to the list (the mailing-list addresses) unless an entry
// already begins with it (letter case ignored).
void ListUniqueAdd(ListBox& listBox, const QString& text);

}  // namespace MailBaseModule
