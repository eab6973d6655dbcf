// Which mail box holds a mail, by its file or by its index row, and the last
// access time of a mail row.
#pragma once

#include <QString>

class Table;

namespace LVBaseModule {

// The first mail box from fromBox to 6 whose folder holds the file (in the
// packed box 4 as fileName + ".lzh"); otherwise, with tableLookup non-zero,
// MailTableFind; else 7.
int FindMailFolder(const QString& fileName, int fromBox, int tableLookup);
// The first mail-box table from fromBox to 6 with messageID in its
// ﾒｯｾｰｼﾞID cell (each probe sorts that table by the cell first); else 7.
int MailTableFind(const QString& messageID, int fromBox);
// 最終ｱｸｾｽ時刻 when it is longer than 3 characters; otherwise
// "9999/12/31 23:59:59" with farFuture non-zero, else the mail's 日付.
QString RowAccessTime(const Table& table, int row, int farFuture);

}  // namespace LVBaseModule
