// What stands at the path of a "Mail" record, looked at before the mail is
// opened: a mail file to read, or what the family is told instead. Nothing
// but a regular file is ever opened (a named pipe would hold the open, a
// device might never end).
#pragma once

#include <QString>

namespace MailFileCheck {

enum class Kind { Mail, Missing, Empty, Unreadable, Folder, Device, Pipe, NotAFile };

// A link is followed; a file the program may not read is Unreadable, also
// where a folder on the way may not be entered.
Kind Of(const QString& path);

// What the family is told of a path that is not a mail to show, with the
// path; "" for a mail file.
QString Notice(Kind kind, const QString& path);

}  // namespace MailFileCheck
