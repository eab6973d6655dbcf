// The maildrop of a local POP3 client: which mails of the receive box belong
// to the account it logged in as, and the served copies the engine hands out.
#pragma once

#include "foundation/channel/list_snapshot.h"

#include <QString>
#include <QVector>

class Table;

namespace LocalMaildrop {

// The account's mails of the receive table, in table order: item text the
// MSID, item data the size of its served copy, which is written to the
// engine's work folder under the MSID (an existing copy is kept). box is 0
// (the receive box, the only use). -1 when at least one mail was listed.
int SetMailListForUser(int box, int accountRow, QVector<ListSnapshot::Item>& list);

// Whether the mail of a receive row belongs to the account: its user's
// ﾏｽﾀｰﾎｽﾄ名 is the account's address, or (not for a PostPet account) its
// user belongs to the account's master and keeps no pet. userRow 0: the
// mail has no user.
bool BelongsTo(const Table& accounts, int accountRow, const Table& users, int userRow, const Table& mails,
               int mailRow);

}  // namespace LocalMaildrop
