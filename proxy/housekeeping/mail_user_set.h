// Giving mail rows their owner user.
#pragma once

class Table;

namespace Housekeeping {

// For box 0 (receive side) or 2 (send side) only: the rows without a user
// (all rows for row 0, else that row), and with mode 2 or 3 the PostPet pet
// mails whose kind is set, get their user. With mode 1 (every row) or for
// those pet mails the look-up may ask (it opens no dialog on this station)
// and the row's 状態 becomes "済" + its text without the first character,
// unless it begins with "削" or "済". The shown list follows; afterwards the
// box's counts and, with notify -1, the new-mail notice. -1 when some row
// got its user.
int MailUserSet(Table& list, int box, int mode, int row, int notify);

// A fetched mail's two steps, apart so that a mail that was not stored never
// shows: its owner set on its staging row (mode 0, nothing shown or counted;
// true when set), and once its row is in the index file the row of the box's
// table shown in the mailbox window's list when that shows the box.
bool MailOwnerSet(Table& list, int box, int row);
void StoredRowShow(int box, const Table& table, int row);

// The receive box's user assignment after the PostPet replies (installed
// into the mail library).
void ReceiveUserAssign();

}  // namespace Housekeeping
