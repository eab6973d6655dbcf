// What the companions' mail requests do in the main program: filing a
// finished mail, the mail client of a row, printing a mail's text, the
// pop-up notifier's "REQ" sub-verbs, the state of a mail held on the server,
// the pet's new-mail request.
#pragma once

#include <QString>
#include <QStringList>

class Table;

namespace ProxyCompanion {

// Registers the mail file into the box (copy mode, row saved at once);
// -1 when it was registered.
int FinishedMailFile(int box, const QString& path);

// Starts the mail client of the user the row belongs to (identified without
// a dialog when the row names no client).
void MailerOfRowExec(int box, int row);

// Prints "WORK/<MSID>.txt" with a page title, through the printer of the
// main program's ports; nothing when the file or the printer is missing or a
// printout is still being made.
void PrintMail(const QString& msid, const QString& title);

// The pop-up notifier's requests about one mail: "SETDATE", "EXEC", "HTML",
// "JOIN" (fields: the "Command" line split at TAB).
void RequestExec(int box, const QString& msid, const QStringList& fields);

// Opens (mode 1), decodes (2) or saves (other) one part listed in a part
// table file; row 0 is the table's selected row.
void TmpFileExecReq(const QString& partTableFile, int row, int mode);
// Makes an HTML display file ready: its parts extracted, "cid:" links local.
// The length the page would reach when that would pass the HTML views'
// bound (it is then left as it was), else 0.
qint64 HtmlFileExecReq(const QString& partTableFile, const QString& htmlFile);
// Opens the mail of the box (7: a header held on the server) for the pop-up
// notifier; -1 when its display text and digest are ready. box becomes the
// box that holds the file.
int MailDigestMake(int& box, const QString& msid, QString& txtFile, QString& digest);

// A mail held on the server gets the user's new state ("保留中", "削除待",
// "取込待"): its row, picture and shown copy, then the tables are saved.
void HeldMailStateSet(const QString& msid, const QString& state);

// The part table the requests load their part rows into.
Table& TmpListView();

}  // namespace ProxyCompanion
