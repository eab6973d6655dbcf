// Recipient lists of outgoing mail: groups of the user table expanded, and
// the element of a list that the station knows best.
#pragma once

#include <QString>

namespace LVModule {

// The header text of a recipient list; every plain recipient and every
// member of a group is added to outAddresses (display forms joined by ",").
// A group shows as its name and ":;", or with its members when groups are
// expanded in headers; a group inside a group is left out. depth 0 at the
// top.
QString RecipientExpand(const QString& list, const QString& separator, QString& outAddresses, int depth);

// The element of an address list the station knows best: a group or one of
// our accounts at once; else the first element that a user row (column
// matching the address, column2 value), the mailing-list box or the address
// book knows, in that order of tests; else the first plain element, or the
// list itself.
QString KnownAddressGet(const QString& list, int column, const QString& value, int column2, const QString& separator);

}  // namespace LVModule
