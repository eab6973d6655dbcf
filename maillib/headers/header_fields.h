// Finding fields and parameters in a mail header (the header block of a mail
// or of a part as text, lines ending in CR LF) and reading the fields that
// the windows and the companion record need. Positions are 1-based. Field
// names come with their colon ("Subject:"), parameter names with their equals
// sign ("filename=") and anywhere set.
#pragma once

#include <QString>

struct CompanionRecord;

namespace MailEasyOutModule {

// The value of the next field of that name at or after start: a match counts
// at start itself, right after a LF, or anywhere when anywhere is non-zero.
// Continuation lines (starting with a blank or control other than ESC) are
// joined, each piece trimmed, with nothing between. start becomes the
// position of the line after the value, or 0 when there is none.
QString HeaderFieldFind(int& start, const QString& header, const QString& name, int anywhere);

// The first such value; "" when absent.
QString HeaderValueGet(const QString& header, const QString& name, int anywhere);

// All values of the field at line starts, joined by ","; the first absent or
// empty one ends the collection.
QString HeaderAllGet(const QString& header, const QString& name);

// All To values, then "," and all Cc values when there are any.
QString HeaderToCcGet(const QString& header);

// The value with encoded words and raw JIS decoded; "tocc:" takes all To and
// Cc, "to:" and "cc:" all fields of the name. strip -1 removes backslashes
// and double quotes.
QString HeaderTextGet(const QString& header, const QString& name, int anywhere, int strip);

// Fills the date, subject, from, reply-to, to and cc slots of the record;
// 0 for a message/partial mail, else -1.
int HeaderFieldsGet(const QString& header, CompanionRecord& record);

// The lines of a text file up to the first empty one, each followed by CR LF;
// "" for a missing file.
QString MailHeaderRead(const QString& path);

// Mode 1: the header block of a mail file (up to and including the first CR
// LF of the blank line that ends it; "" without one); 2 or 3: the whole file
// as text, or with mostChars above 0 for a pane as long as that at most
// (its head and the line that says so); any other mode or an unreadable
// file: "".
QString MailFileTextGet(const QString& path, int mode, qsizetype mostChars = 0);

}  // namespace MailEasyOutModule
