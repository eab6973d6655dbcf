// The one way into the store for mail files that lie outside the boxes:
// chosen in the open dialog, dropped on the main list, moved out of a save
// folder, found stray by the rebuild, or joined from message/partial parts.
// Archives are unpacked, every mail goes through the registration, and the
// rows get the state and owner that depend on the box.
#pragma once

#include <QString>
#include <QStringList>

class Table;

namespace MailImport {

// The import's box question and its buttons' boxes.
inline constexpr int kAskFiles = -1;    // the open dialog, then the box
inline constexpr int kAskDropped = -2;  // the box of files given

// The files of an import list: "folder NUL name NUL name ..." (a trailing
// "." or empty name ignored), or one full path. Each comes back as a full path.
QStringList ImportListPaths(const QString& list);

// box 0 to 6 imports the file(s) of files into that box; kAskFiles asks for
// files in the window's open dialog and then for the box; kAskDropped asks
// for the box of files. withProgress -1 shows progress and status texts, lets
// the registration ask (titled "インポート確認" unless quiet is -1) and at the
// end saves the index files once and adds the count to the box's node; 0
// registers silently and leaves the save to the caller. assignUser -1 sets
// the owner user's columns of each row. Returns the number of mails
// registered.
int MailFileImport(int box, const QString& files, int withProgress, int quiet, int assignUser);
// The same for a list of full paths (files dropped from several folders).
int MailFilesImport(int box, const QStringList& paths, int withProgress, int quiet, int assignUser);

// The 状態 a mail brought in from outside the boxes gets in box: in 圧縮,
// 削除 and メモ帳 " 3" for a mail of one of our accounts, else " 1"; the
// other boxes leave it.
void ImportedRowState(Table& table, int box, int row);

// A mail joined from message/partial parts, imported into box as
// MailFileImport(box, path, -1, 0, 0) imports it; its row keeps the account
// its parts came in for (accountId, none when empty), so that the mail stays
// the mail of the member's account it was, for the member's own client too.
int JoinedMailImport(int box, const QString& path, const QString& accountId);

// The rebuild's registration of a file lying in box's own folder that no
// table names, silently: a file named by a digest (a kill came between
// filing a mail and writing its row) is registered where it lies, under
// that name and with its bytes, since the receive run and the mail clients
// know the mail by it; any other is imported as a copy as above. The caller
// has made sure no row of box names the file (the table is not scanned for
// it). Returns the number of mails registered.
int StrayMailRegist(int box, const QString& path);

}  // namespace MailImport
