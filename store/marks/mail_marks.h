// The marks a mail row carries about its handling (状態 and 最終ｱｸｾｽ時刻),
// the save of the receive index and the copy of a mail's owner user.
#pragma once

#include "entities/users/mail_user_info.h"

#include <QString>

class Table;

namespace TreeModule {

// Saves the receive table to "RecvMail.inf" (rows marked "削除" kept) when
// it changed and clears its flag; with refresh -1 then the counts and the
// receive-side notice. A nested call returns at once.
void RecvListSave(int refresh);
// Marks the receive row "済" and moves the mail to 受信済; after a move the
// receive-side notice runs and the pop-up notifier hears "ReFlesh".
void MarkMailDone(const QString& msid, int row);
// Stamps the row of the box (and shownRow of the shown list, 0 none) read
// now; a first read also re-picks the row pictures, stops the tray blinking
// and tells the desktop pet. markChanged -1 marks the box changed. The
// pop-up notifier hears "Set" every time. A nested call returns at once.
void MarkMailRead(int box, int row, int shownRow, int markChanged);
// The row of the shown list that shows the mail of the box row; 0 while the
// mailbox window is not loaded or does not list it.
int ShownRowOf(int box, int row);
// Copies the user of the row into its cells (userRow 0: looked up first);
// no user empties ﾕｰｻﾞｰ情報, 自動削除情報 and 自動HTML情報. The row's
// picture is chosen again. Returns the user row (0 or less: none).
int SetMailUserColumns(MailUserInfo& info, Table& table, int row, int& userRow, int direction);
// The account row of aid, or of its master for a child account; masterAid
// becomes that account's id. 0 and "" when either is missing.
int MasterAcountGet(const QString& aid, QString& masterAid);

}  // namespace TreeModule
