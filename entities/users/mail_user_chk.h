// Which user (a pairing of a correspondent with a family member's address,
// or a group) a mail row belongs to.
#pragma once

#include "entities/users/mail_user_info.h"

#include <QString>

class Table;

namespace MailModule {

// Set in a look-up's result when the mail row cannot be read.
constexpr int kMailUserError = 0x8000;

// The user-table row of the mail of `row` of the table (row 0: of every row,
// the last row's answer), 0 when none; kMailUserError for a row outside the
// table. direction 0 received, 1 sent. Addresses from the mail are compared
// as they are: only the user and account tables' cells may be patterns.
// Mode 1 always opens the user dialog (the group dialog for a group), modes
// 2 and 3 when no user or no known pet was found; the result is then the
// row the dialog saved (0 cancelled) and info.Kind its direction.
int MailUserChk(MailUserInfo& info, int mode, int direction, int row, const Table& table);

// Fill the record from a sent or a received mail row and search.
int SendMailUserSet(MailUserInfo& info, int mode, int row, const Table& table);
int RecvMailUserSet(MailUserInfo& info, int mode, int row, const Table& table);
// The search proper on a filled record.
int MailUserFind(MailUserInfo& info, const Table& table);

// Which pet column of the user row the mail's pet is (4 or 6) and which
// user column its own address is matched on (3 or 15).
void UserMatchColSet(int sentFlag, int mailType, int titleFlag, int& petColumn, int& myColumn, int mlInfo);

}  // namespace MailModule
