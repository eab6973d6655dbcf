// The commands of the held-mail list (the 迷惑 node's list): the decision for
// the next mail check of the selected rows (保留中 keep holding, 取込待
// fetch, 削除待 delete on the provider), the spam lists pre-filled from a
// mail, and the list's columns. The list is the mailbox window's shown list,
// whose rows are copies of the 迷惑 table's rows.
#pragma once

#include "settings/mailchk/mailchk_calls.h"

#include <QString>

class Table;

namespace HeldListCommands {

constexpr int kHold = 0;
constexpr int kFetch = 1;
constexpr int kDelete = 2;
constexpr int kRegistCheck = 4;
constexpr int kColumns = 6;
// The column chooser's list kind of the held list.
constexpr int kHeldListKind = 16;

// The state a command sets: 取込待 for 1, 削除待 for 2, 保留中 otherwise.
QString StateOf(int command);

}  // namespace HeldListCommands

namespace TreeForm {

// One command of the list's menu on the shown list; every command ends with
// the changed tables saved ("MeiwakuMail.inf").
void MeiwakuListCmd(Table& list, int command, const SettingsCalls& calls);

// The spam lists for the list's selected row, its subject and bare sender
// address filled in: fromHeldList true for the held list (subject column 1),
// false for a mail list (subject column 0).
void MeiwakuSetFormOpen(const Table& list, bool fromHeldList, const SettingsCalls& calls);

}  // namespace TreeForm
