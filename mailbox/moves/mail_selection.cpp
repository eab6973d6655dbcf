/*
 * Marks the selected mails read, refiles the selected users under another tree folder, and answers
 * two small questions about a list. Both operations walk the open list by 1-based row, look up the
 * matching row in the backing table by id, and change it there. They keep the window served
 * between rows and save after the loop, inside a progress display that must be closed on the way
 * out.
 */
#include "mailbox/moves/mail_moves.h"

#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "maillib/rows/mail_folder_find.h"
#include "proxy/housekeeping/mail_list_save.h"
#include "store/marks/mail_marks.h"
#include "store/ports.h"
#include "store/tree/folder_tree.h"
#include "store/tree/tree_lists.h"
#include "store/tree/tree_nodes.h"

#include <QCoreApplication>

namespace MailMoves {

void SelectedMailOpenedSet(MailActScene& scene) {
    if (!scene.list) return;
    Table& list = *scene.list;
    // Counted first so that the progress total matches the steps: 3 selected of 200 rows give a
    // total of 3.
    int selected = 0;
    for (int r = 1; r <= list.rowCount(); ++r)
        if (list.isSelected(r)) ++selected;
    if (selected == 0) return;
    LVModule::SaveDirtyTables(0);
    StoreCall::ProgressStart(QString::number(selected), MailActs::ProgressCaption(scene, QStringLiteral("開封処理")));
    // Hidden while marking, so a large selection is not repainted row by row.
    list.setVisible(false);
    for (int r = 1; r <= list.rowCount(); ++r) {
        if (!list.isSelected(r)) continue;
        StoreCall::ProgressStep(list.cell(r, MailRow::kTitle));
        QCoreApplication::processEvents();
        const QString id = list.cell(r, MailRow::kMessageId);
        const int box = LVBaseModule::FindMailFolder(id, 0, 0);
        if (box > MailBoxes::kLastMail || !TableList(box)) continue;
        // Two row numbers are passed: the mail's row in its box table, found by id, and r, its row
        // in the open list.
        TreeModule::MarkMailRead(box, MailActs::RowOfMail(*TableList(box), id), r, -1);
    }
    list.setVisible(true);
    Housekeeping::MailListSave(0);
    StoreCall::ProgressEnd();
}

int UserFolderIdou(MailActScene& scene, const QString& targetKey) {
    if (!scene.list || !scene.tree || targetKey == scene.openNodeKey) return 0;
    Table& list = *scene.list;
    TreeModule::SaveTreeLists();
    StoreCall::ProgressStart(QString::number(list.rowCount()), scene.tree->tag(scene.tree->selected()));
    Table* users = TableList(MailBoxes::kUsers);
    int filed = 0;
    int i = 1;
    // Removing row i moves the next row up into its place, so i advances only past unselected
    // rows. With rows 2 and 3 selected, both are handled at i = 2.
    while (i <= list.rowCount()) {
        StoreCall::ProgressStep(QString());
        if (list.isSelected(i)) {
            ++filed;
            const QString userId = list.cell(i, UserRow::kUserId);
            list.removeRow(i);
            const int row = users ? LVBaseModule::FindRow(*users, UserRow::kUserId, userId, 0) : 0;
            if (row > 0) {
                users->setCell(row, UserRow::kUserTreeId, targetKey);
                TableChangedFlags[MailBoxes::kUsers] = -1;
            }
        } else {
            ++i;
        }
        QCoreApplication::processEvents();
    }
    if (filed > 0) {
        LVModule::SaveDirtyTables(0);
        TreeModule::AddNodeCount(*scene.tree, scene.openNode, -filed, -1, -1);
        TreeModule::AddNodeCount(*scene.tree, TreeModule::NodeIndexOfKey(*scene.tree, targetKey), filed, 0, -1);
    }
    StoreCall::ProgressEnd();
    return -1;
}

int IsSendBoxMail(const Table& list, int box, int row) {
    // These two boxes take mails from elsewhere, so the state cell, where packing stores the
    // source box's number, decides instead. A row below 1 gives 0.
    if (box == MailBoxes::kPacked || box == MailBoxes::kDeleted)
        box = row < 1 ? 0 : static_cast<int>(LVBaseModule::CellNumber(list.cell(row, MailRow::kState)));
    return box == MailBoxes::kSend || box == MailBoxes::kSent ? 1 : 0;
}

int IsSingleSelect(const Table& list) {
    int selected = 0;
    for (int r = 1; r <= list.rowCount(); ++r)
        if (list.isSelected(r) && ++selected == 2) return 0;
    return -1;
}

}  // namespace MailMoves
