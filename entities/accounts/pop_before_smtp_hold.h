// How long a POP-before-SMTP login of an account holds: its master
// account's "PBS有効時間" minutes, 15 when empty or outside 1 to 99. The
// send run waits that long before it logs in again; the local SMTP server
// takes mail that long from the local account whose client logged in.
#pragma once

class Table;

namespace PopBeforeSmtpHold {

constexpr int kDefaultMinutes = 15;

// The minutes of the account at row (a child account's come from its
// master's row); 15 for a row that is none.
int Minutes(const Table& acounts, int row);

}  // namespace PopBeforeSmtpHold
