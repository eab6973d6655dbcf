// Where a stored mail's file lies.
#pragma once

#include <QString>

namespace MailModule {

// The full path of the mail's file in the first of the boxes 0 to 6 that
// holds it (the packed box as MSID + ".lzh"); box becomes that box. "" and
// box 7 when none does, or when the id is not a plain file name
// (or holds "*" or "?").
QString MailFilePathGet(const QString& msid, int& box);

}  // namespace MailModule
