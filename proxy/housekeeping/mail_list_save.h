// Saving the changed box tables.
#pragma once

namespace Housekeeping {

// Writes every changed box table (0, 1, 2, 3, 4, 5, 6, 11 in this order) to
// its index file, leaving out rows marked "削除", and clears its flag; a box
// whose save failed keeps it. With refresh -1 the new-mail notice runs after
// boxes 0 and 2 and each saved box's counts are refreshed. A nested call
// returns at once.
void MailListSave(int refresh);

}  // namespace Housekeeping
