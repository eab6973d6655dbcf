// The value of an address header (To, Cc, From, Bcc) with its encoded words
// decoded for the station's address readers, which split a list at commas
// and take a colon for a group.
#pragma once

#include <QString>

namespace AllDEF {

// The list is read as it was written first: an encoded word never forms a
// comma, colon, semicolon, angle bracket or quote of the list (RFC 2047,
// section 5). Then each name that holds an encoded word (a display name
// before "<", a group's name before ":", a quoted string, a comment) is
// decoded into Shift-JIS text and put between double quotes, so that what
// it decodes to stays part of the name; a double quote it decodes to
// becomes an apostrophe. Everything else is kept as it stands.
QString AddressListDecode(const QString& value);

}  // namespace AllDEF
