/*
 * Holds the rows of both folder trees in static tables, with a changed mark and a next-number
 * counter under the same index, 0 for mail and 1 for user. LoadTreeLists replaces the rows and
 * resets mark and counter together; whoever edits rows afterwards sets the mark to -1, and
 * SaveTreeLists passes over a tree without it.
 */
#include "store/tree/tree_lists.h"

#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/tree_node_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "store/tree/node_keys.h"

#include <algorithm>

namespace TreeModule {

std::int16_t TreeListChanged[2] = {0, 0};
std::int16_t NextFolderNumber[2] = {1000, 25000};

namespace {

Table& TreeRows(int i) {
    static Table rows[2];
    // Both tables get their columns on the first call, so no caller can reach one before it has
    // its layout.
    static bool made = false;
    if (!made) {
        AllDEF::SetTableColumns(TableKinds::kTreeNode, rows[0]);
        AllDEF::SetTableColumns(TableKinds::kTreeNode, rows[1]);
        made = true;
    }
    return rows[i];
}

}  // namespace

Table& MailTreeRows() { return TreeRows(0); }
Table& UserTreeRows() { return TreeRows(1); }

void LoadTreeLists() {
    constexpr std::int16_t kFirstNumber[2] = {1000, 25000};
    for (int i = 0; i < 2; ++i) {
        Table& rows = TreeRows(i);
        rows.clearRows();
        LVBaseModule::LoadTableFile(rows, TreeFileName(i), 100, 0);
        TreeListChanged[i] = 0;
        // Starting one below the first number lets an empty table give exactly 1000, as 999 + 1.
        int highest = kFirstNumber[i] - 1;
        for (int row = 1; row <= rows.rowCount(); ++row)
            highest = std::max<int>(highest, NodeKeyNumber(rows.cell(row, TreeNodeRow::kMyKey)));
        // The cap keeps a highest number of 32767 from wrapping to a negative std::int16_t.
        NextFolderNumber[i] = static_cast<std::int16_t>(std::min(highest + 1, 32767));
    }
}

void DropUnattachedTreeRows(int treeNo, const std::vector<bool>& attached) {
    if (treeNo < 0 || treeNo > 1) return;
    Table& rows = TreeRows(treeNo);
    bool dropped = false;
    // Runs from the bottom, so that removing a row leaves the rows still to be tested at their
    // places in attached.
    for (int row = std::min<int>(rows.rowCount(), static_cast<int>(attached.size())); row >= 1; --row) {
        if (attached[static_cast<std::size_t>(row - 1)]) continue;
        rows.removeRow(row);
        dropped = true;
    }
    if (!dropped) return;
    TreeListChanged[treeNo] = -1;
    SaveTreeLists();
}

void SaveTreeLists() {
    static bool saving = false;  // the busy-flag wait pumps events, which may save again
    if (saving) return;
    saving = true;
    for (int i = 0; i < 2; ++i) {
        if (TreeListChanged[i] != -1) continue;
        if (LVBaseModule::SaveTableFile(TreeRows(i), TreeFileName(i), -1, -1)) TreeListChanged[i] = 0;
    }
    saving = false;
}

}  // namespace TreeModule
