// The notice file of a held mail ("迷惑/" + MSID): the header text followed
// by a notice that says why it is held, as CP932 bytes.
#pragma once

#include "platform/write_result.h"

#include <QString>

namespace SpamNotice {

// ruleWord "" gives the headers-only notice; boundary "" leaves the notice
// unwrapped, else it becomes a MIME part of that boundary.
QString NoticeText(const QString& ruleWord, const QString& value, const QString& boundary);

// Writes header text + notice to path; false, with the errno, when it could
// not be written.
WriteResult Write(const QString& path, const QString& headerText, const QString& notice);

}  // namespace SpamNotice
