// Row look-ups of the receive road by ids (UIDL, domain, MSID, account id):
// exact and case-sensitive, since an id is no pattern and ids that differ
// only in case name different mails.
#pragma once

#include <QString>

#include <initializer_list>
#include <utility>

class Table;

namespace ExactFind {

// The first row from startRow + 1 whose cells equal every value; 0 when none.
int Row(const Table& table, std::initializer_list<std::pair<int, QString>> cells, int startRow = 0);

// The row of the account table with that id; 0 when none (or no table).
int AccountRow(const QString& accountId);
// A cell of that account row; "" for row 0.
QString AccountCell(int row, int column);

}  // namespace ExactFind
