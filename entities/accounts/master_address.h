// The sender address a mail goes out with: the account that may send it.
#pragma once

#include <QString>

namespace MailModule {

// The first address of the list (elements split by separator, "," when
// empty) mapped to its account (wildcards in the account table count); a
// child account's address becomes its master's. The display form keeps the
// address's own display name; a catch-all account (wildcards) keeps the
// address itself. An address of no account gives the standard
// account's sender address.
QString MasterAddressGet(const QString& address, const QString& separator);

}  // namespace MailModule
