// The header block of a mail the composer writes: Message-Id, Date, From,
// Subject, To, Cc, Mime-Version and X-Mailer, each line ending in CR LF, no
// blank line. The subject is folded into encoded words; the attachment
// writer folds file names the same way.
#pragma once

#include "foundation/channel/companion_record.h"

#include <QString>

namespace OutgoingHeader {

// The header block of the record (FromText, ToText, CcText, SubjectText). A
// new Message-Id is made each time; its local part goes to MessageIdText.
// folder: the box folder the mail goes to, so no id names a file there.
QString MakeMailHeader(CompanionRecord& record, const QString& folder = {});

// The text as encoded words joined by CR LF and a blank, without the field
// name; labelWidth is the width of what stands before the first word on its
// line. A text of one plain ASCII piece stays as it is.
QString EncodeSubject(const QString& text, int labelWidth);

// The boundary of a nesting level: "----=NO_" level as four digits
// "_Zaho_Mail_Boundary_Data".
QString MakeBoundary(int level);

// The composer's version as major.minor.revision ("1.0.0").
QString VersionNumbers();

}  // namespace OutgoingHeader
