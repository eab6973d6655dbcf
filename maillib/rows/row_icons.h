// The picture of a table row, chosen by a key text in the shared mail image
// lists: mail rows by piece, read state, send-box errors, user, pet and
// attachment; user rows by pet kind or group; held-mail rows by decision.
// Table loading reaches SetRowIcon through InstallRowIconSetter.
#pragma once

#include <QString>

class Table;

namespace LVBaseModule {

// iconKind: 1 mail rows (mode: the mail box of the table, -1 when none
// matters), 2 user rows, 4 the text of cell 5, 100 no picture, any other
// "TEXT". Nothing for a row below 1.
void SetRowIcon(Table& table, int row, int iconKind, int mode);
// The picture key of a mail row as SetRowIcon chooses it.
QString MailRowIconKey(const Table& table, int row, int mode);
// The picture index of a held-mail row's 状態; sets it only with setFlag non-zero.
int SetServerRowIcon(Table& table, int row, const QString& state, int setFlag);

}  // namespace LVBaseModule
