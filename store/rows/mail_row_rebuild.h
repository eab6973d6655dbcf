// Two commands of the mail lists that rewrite index rows rather than move
// mail files: rebuilding the selected rows from their files, and filing all
// of a user's mail of one box into the folder of the current mail.
#pragma once

class Table;

namespace TreeModule {

// Rebuilds the selected rows of list (the shown mail list) from their mail
// files: header cells, size, owner user and pet data anew, later rows of the
// same mail dropped from the list and from the box table, each rebuilt row
// copied into its box table. The caller shows the current mail again.
void MailRowRebuild(Table& list);

// Copies row listRow of list over the row of the same MSID in table, cells
// and pictures: -1, or 0 when the table has no row of that MSID.
int ListRowToTable(Table& table, const Table& list, int listRow);

// The folder of the current row (row, of list) becomes the filing rule of
// its user (受信ﾂﾘｰID for 受信/受信済, 送信ﾂﾘｰID for 送信/送信済), and every
// other mail of that user in the same box is filed into it and appended to
// list. Other boxes: nothing.
void UserFuriwakeSet(Table& list, int row);

}  // namespace TreeModule
