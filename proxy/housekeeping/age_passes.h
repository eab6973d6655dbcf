// The age passes that keep the boxes tidy, and the command that runs them.
#pragma once

namespace Housekeeping {

// 受信 -> 受信済 by "未開封メールの処理": read mail older than the days (every
// read mail with 0 days); never a PostPet pet mail whose kind is set.
int RecvBoxFuriwake(bool& progressStarted);
// 受信済 (1) or 送信済 (3) -> 圧縮, or 削除 for mail to delete automatically,
// by "圧縮処理". -1 when the box changed.
int DoneBoxFuriwake(bool& progressStarted, int box);
// 圧縮 (4) or 削除 (5): mail to delete automatically is erased by "削除処理".
// -1 when the box changed.
int OldMailErase(bool& progressStarted, int box);
// The automatic sorting: all five passes, asking first with ask -1; nothing
// (a beep) while the work lock is held.
void MailFuriwakeAll(int ask);

}  // namespace Housekeeping
