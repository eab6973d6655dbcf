// Which user (a pairing of a correspondent with a family member's address,
// or a group) a mail row belongs to.
#pragma once

#include "entities/users/mail_user_info.h"

class Table;

namespace MailModule {

// Set in a look-up's result when the mail row cannot be read.
constexpr int kMailUserError = 0x8000;

// The user-table row of the mail of `row` (direction 1: sent mail, by its To;
// 0: received mail, by its From), 0 when none (and for row 0); kMailUserError
// for a row outside the table. Several pairings of one correspondent are told apart by
// the family member's address among the mail's own side, then by the
// PostPet pet kind. Dialog modes 1 to 3 would open the user dialog, which
// this station does not have yet: every mode only looks up.
int MailUserChk(MailUserInfo& record, int dialogMode, int direction, int row, const Table& mailTable);

}  // namespace MailModule
