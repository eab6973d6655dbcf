// A mail the receive filed into 受信 but was killed before writing its row:
// the start's update registers the file, but it cannot know the account the
// mail came in on nor its UIDL, and without an account no member's client is
// served the mail. The provider still holds it (its delete waits for the
// row), so the receive that meets it again knows whose it is.
#pragma once

#include <QString>

class ReceiveServices;
class Table;

namespace OwnerlessRow {

// The receive table's row is the provider's copy met by its header: a row
// without an account gets the account and UIDL of that copy and the owner a
// fetched mail gets, and the index is written whole. True when the row has
// its account on the disk (a row that had one is left as it is). False when
// the index could not be written: the row is as it was, the failure is
// told, and the provider's copy must stay.
[[nodiscard]] bool Claim(ReceiveServices& services, Table& receive, int row, const QString& aid,
                         const QString& uidl);

}  // namespace OwnerlessRow
