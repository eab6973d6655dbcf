// The mailbox window's operations that carry the selected mails of the open
// list elsewhere: moves between boxes, user folders and save folders, packing
// into 圧縮 and unpacking, deletion into 削除 or erasure, the read mark of a
// selection and the filing of users; and two small queries.
//
// A mail is never lost on the way: the file operation runs first and never
// replaces a file; the index row moves only when it succeeded. A failed file
// operation leaves the row in its table and in the list (still selected),
// beeps and logs why.
#pragma once

#include "mailbox/moves/mail_act_scene.h"

#include <QString>

namespace MailMoves {

// Moves the selected rows of the main list to the folder of targetKey (a
// node under a mail box, or a save folder). -1 when the move ran, 0 when
// refused (the open node itself, or either end neither a mail box nor a save
// folder).
int MailFolderIdou(MailActScene& scene, const QString& targetKey);

// Deletes the selected rows of list (the main list, or a box table handled
// directly): box 0-3 with askFlag -1 moves mails of 受信 ... 送信済 into 削除
// without a question; every other case asks for each mail and, for box -1,
// a save folder (-2) or a mail of 圧縮, 削除 or メモ帳, erases it. -1 when at
// least one mail was handled.
int MailDelete(MailActScene& scene, Table& list, int box, int askFlag);

// Packs the selected mails into 圧縮 after a question each; a failed pack
// tells the user and keeps the mail.
void MailPack(MailActScene& scene);

// Selects the rows marked for deletion (自動削除情報 1) and deletes them: mode
// 0 into 削除 with a question each, mode 1 erasing them.
void AutoDelMailDelete(MailActScene& scene, int mode);

// Marks every selected mail read.
void SelectedMailOpenedSet(MailActScene& scene);

// Files the selected users of the main list (user rows) into the user-tree
// folder of targetKey. -1 when it ran, 0 when refused (the open node).
int UserFolderIdou(MailActScene& scene, const QString& targetKey);

// 1 when the mail of the row counts as sent (box 2 or 3, or a row of 圧縮 or
// 削除 whose 状態 names one), else 0.
int IsSendBoxMail(const Table& list, int box, int row);

// -1 when at most one row is selected, 0 when two or more are.
int IsSingleSelect(const Table& list);

}  // namespace MailMoves
