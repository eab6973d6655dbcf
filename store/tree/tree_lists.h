// The rows of the two folder trees and their files.
#pragma once

#include <cstdint>
#include <vector>

class Table;

namespace TreeModule {

// The rows (TreeNodeRow) of the mail tree and of the user tree; the tree
// code marks them changed with TreeListChanged.
Table& MailTreeRows();
Table& UserTreeRows();
// -1 when the rows of the mail tree (0) or the user tree (1) changed since saved.
extern std::int16_t TreeListChanged[2];

// The numbers the next user folder of the mail tree (0) and of the user tree
// (1) gets; they only grow while the program runs.
extern std::int16_t NextFolderNumber[2];

// Empties both trees' rows and reads them from their files (a missing file
// gives no rows); each counter becomes one more than the highest MyKey number
// of its rows when that is above its start (1000 and 25000).
void LoadTreeLists();
// Deletes the rows of tree treeNo (0 mail, 1 user) whose entry in attached is
// false (rows beyond its end count as attached) and saves the file when any
// went. The rows left out of a rebuild: their parent no longer exists.
void DropUnattachedTreeRows(int treeNo, const std::vector<bool>& attached);

// Writes the mail-tree rows to "TreeMailINF.inf" and the user-tree rows to
// "TreeUserINF.inf" (all rows kept) when they changed; a failed save keeps
// its changed mark.
void SaveTreeLists();

}  // namespace TreeModule
