// The lasting marks of mails a provider took: the send session writes one
// the moment the provider answers a mail's end line, before it tells the
// main program, and the main program removes it only once that mail lies in
// 送信済. Whichever program dies between, the next start finds the mark and
// files the mail instead of sending it again. One file a mail in the
// program folder's "SentMarks/", named by the MSID the session sent,
// holding the account's id.
//
// Right before the end line the session makes the mark ready ("<MSID>.ready",
// written whole): a mark it could not write after the "250" would let the
// mail go twice, so an end line goes only once its mark is ready. The "250"
// renames the ready mark into place, which needs no room on the disk. A
// ready mark alone never counts: the provider may not have taken the mail.
#pragma once

#include "platform/write_result.h"

#include <QString>
#include <QStringList>

namespace SentMarks {

// The marks' folder of a program folder (ending in "/"), ending in "/".
QString FolderIn(const QString& programFolder);

// Makes the mark of msid ready: written whole and flushed (the folder is
// made when missing). Refused for a name that is not plain.
WriteResult Prepare(const QString& folder, const QString& msid, const QString& accountId);

// The mark of msid: its ready mark renamed into place, or, without one (or
// when the rename fails), written whole, flushed and renamed into place.
WriteResult Put(const QString& folder, const QString& msid, const QString& accountId);

// The end line did not go, or the provider did not take the mail: its ready
// mark goes.
void Unprepare(const QString& folder, const QString& msid);

// The MSIDs marked, in the order of their names.
QStringList List(const QString& folder);

// The MSIDs whose mark was made ready and never put (an engine ended
// between), in the order of their names.
QStringList ListReady(const QString& folder);

// Whether msid is marked.
bool Marked(const QString& folder, const QString& msid);

// Removes the mark and its ready mark; true when no mark is left.
bool Remove(const QString& folder, const QString& msid);

}  // namespace SentMarks
