// Deleting a user and giving that user's mails to whoever owns them now.
#pragma once

#include <QString>

class Table;

namespace SettingsLists {

// Removes the user row whose ﾕｰｻﾞｰID is userId; every mail of the boxes
// 受信 to 削除予定 that named the user gets the user its sender (received
// mail) or recipients (sent mail) now belong to, with that user's folder and
// automatic settings, or no user and no folder. Tables are marked changed,
// not saved. -1 when the user existed, else 0 and nothing changes.
int UserDelMailReset(const QString& userId);

// 1 for a mail of 送信 or 送信済, or a packed or deleted mail that came from them.
int IsSendBoxMail(const Table& table, int box, int row);

}  // namespace SettingsLists
