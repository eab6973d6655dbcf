// The header summary shown above a mail: title, sender, date and the
// recipients as quoted names.
#pragma once

#include <QString>

struct CompanionRecord;

namespace MailEasyOutModule {

// Subject, sender and date, the To list (or a note that there is none) and
// the Cc list when there is one; lines end in CR LF.
QString HeaderSummaryText(const CompanionRecord& record);

// The comma-separated address list as quoted names (display name, else local
// part) after the label, perLine names a line; further lines are indented to
// line up under full-width labels. "" for an empty list.
QString AddressListDispGet(int perLine, const QString& label, const QString& list);

}  // namespace MailEasyOutModule
