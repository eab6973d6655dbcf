// The header cells of a mail's index row and the four-line summary that
// confirmation messages show.
#pragma once

#include <QString>

class Table;

namespace MailModule {

// Fills the header cells of the row from the header text (box: the MailBox
// the row belongs to; domain: for the account of an empty To in boxes 0 and
// 1). msid "-": the row's MSID is already set; anything else is replaced by
// the digest of headerText, which also goes into cell 9. 1 when the
// X-Mailer names PostPet, else 0.
int MailHeaderInfoSet(int box, Table& table, int row, const QString& headerText, const QString& domain,
                      QString& msid);

// Title, date, sender and recipients, one line each ending in CR LF; pad
// adds 10 blanks at the end.
QString MailSummaryGet(const QString& subject, const QString& from, const QString& to, const QString& date,
                       bool pad);

// The value of a header parameter: the text inside the first pair of quotes
// (else apostrophes), else up to the first ";"; trimmed. "" for a text
// shorter than 3 characters.
QString ParamValueText(const QString& text);

}  // namespace MailModule
