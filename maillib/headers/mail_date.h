// The Date field of a mail as local time. Reads the forms real mail carries:
// RFC 5322 and its obsolete forms (two-digit years, no seconds, named zones,
// comments, extra blanks and tabs), and the numeric "yyyy/mm/dd" form.
#pragma once

#include <QDateTime>
#include <QString>

namespace MailEasyOutModule {

// Local time as "yyyy/mm/dd hh:mm:ss"; "" for a text shorter than 12
// characters or one that cannot be read as a date. A time without a zone is
// taken as +0900, a date without a time as 00:00 UTC.
QString MailDateLocalGet(const QString& dateValue);

// The instant the Date value names (UTC); invalid when it cannot be read.
QDateTime MailDateInstantGet(const QString& dateValue);

}  // namespace MailEasyOutModule
