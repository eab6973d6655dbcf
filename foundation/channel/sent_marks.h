// The lasting marks of mails a provider took: the send session writes one
// the moment the provider answers a mail's end line, before it tells the
// main program, and the main program removes it only once that mail lies in
// 送信済. Whichever program dies between, the next start finds the mark and
// files the mail instead of sending it again. One file a mail in the
// program folder's "SentMarks/", named by the MSID the session sent,
// holding the account's id.
#pragma once

#include "platform/write_result.h"

#include <QString>
#include <QStringList>

namespace SentMarks {

// The marks' folder of a program folder (ending in "/"), ending in "/".
QString FolderIn(const QString& programFolder);

// Writes the mark of msid whole, flushed to the disk and renamed into place
// (the folder is made when missing). Refused for a name that is not plain.
WriteResult Put(const QString& folder, const QString& msid, const QString& accountId);

// The MSIDs marked, in the order of their names.
QStringList List(const QString& folder);

// Removes the mark; true when none is left.
bool Remove(const QString& folder, const QString& msid);

}  // namespace SentMarks
