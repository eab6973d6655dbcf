// Names that come from outside (archive members, attachment names, mail ids
// from a peer) become plain file names before they are joined to a folder,
// so no name can reach outside the folder it is meant for.
#pragma once

#include <QString>

namespace PlainFileName {

// The part after the last "/" or "\", control characters dropped, cut on a
// character boundary to the file system's 255 bytes of UTF-8; "" when that
// part is empty, "." or "..".
QString Reduce(const QString& stored);

// True when the name is already a plain file name that Reduce keeps as it is.
bool IsPlain(const QString& name);

// True when a mail id (an MSID from a table, a peer or a companion) may name
// a mail's file: a plain file name, and no pattern ("*", "?") the file
// helpers would expand to other mails' files.
bool IsMailId(const QString& id);

}  // namespace PlainFileName
