/*
 * Rebuilds selected mail rows from the mail files on disk, and files one user's mail of a box into
 * a single folder. In a rebuild each selected row goes through two steps: later rows with its
 * message ID are dropped, then its cells are read anew in the shown list and copied into the box
 * table. The shown list and the box table are separate and matched by message ID, so a change has
 * to reach both, and a changed table is marked in TableChangedFlags. Both commands process events
 * between rows while they run.
 */
#include "store/rows/mail_row_rebuild.h"

#include "entities/users/mail_user_info.h"
#include "foundation/channel/qor_module.h"
#include "foundation/files/base_files.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/comma_number.h"
#include "foundation/truth.h"
#include "maillib/headers/header_fields.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "maillib/regist/mail_header_info.h"
#include "maillib/rows/mail_folder_find.h"
#include "maillib/rows/mail_pet_info.h"
#include "store/marks/mail_marks.h"
#include "store/ports.h"
#include "store/tree/folder_tree.h"
#include "store/tree/tree_lists.h"
#include "store/tree/tree_window.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace TreeModule {

namespace {

// The Tag of the node the window shows, for the progress caption.
QString shownTag() {
    TreeWindow& window = Window();
    const FolderTree* tree = window.tree();
    return tree ? tree->tag(window.shownNode()) : QString();
}

// Drops the later rows of the list with the MSID of row, and for each the
// later rows of that MSID in the box table.
void dropDuplicates(Table& list, int row, Table& table, int box) {
    const QString msid = list.cell(row, MailRow::kMessageId);
    for (int j = row + 1; j <= list.rowCount();) {
        if (list.cell(j, MailRow::kMessageId) != msid) {
            ++j;
            continue;
        }
        // j stays put after a removal because the next row moves up into its place. With one ID in
        // rows 2, 3 and 4 and row 2 kept, j is 3 for both removals.
        list.removeRow(j);
        const int first = LVBaseModule::FindRow(table, MailRow::kMessageId, msid, 0);
        if (first == 0) continue;
        for (int r = first + 1; r <= table.rowCount();) {
            if (table.cell(r, MailRow::kMessageId) == msid) {
                table.removeRow(r);
                TableChangedFlags[box] = kTrue;
            } else {
                ++r;
            }
        }
    }
}

void rebuildRow(Table& list, int row, int box) {
    const QString msid = list.cell(row, MailRow::kMessageId);
    // Clears work files whose names begin with this ID, so that an earlier unpacking does not
    // stand in for the one below.
    BaseModule::FileDeleteSilent(WorkFolder() + msid + u'*');
    QString file = MailBoxPath(box) + msid;
    QString petFolder = MailBoxPath(box);
    if (box == MailBoxes::kPacked) {
        MailEasyOutModule::UnlhaCursorSet(0);
        const bool unpacked = MailEasyOutModule::LzhExtract(0, file + QStringLiteral(".lzh"), WorkFolder(), 0,
                                                            QStringLiteral(".lzh")) == kTrue;
        // An empty name marks a failed unpacking; the check below then leaves the row's cells as
        // they were.
        file = unpacked ? WorkFolder() + msid : QString();
        petFolder = WorkFolder();
    }
    const QFileInfo info(file);
    if (file.isEmpty() || !info.isFile()) return;
    QString keep = QStringLiteral("-");
    MailModule::MailHeaderInfoSet(box, list, row, MailEasyOutModule::MailHeaderRead(file), QString(), keep);
    list.setCell(row, MailRow::kSize, AllDEF::CommaNumFormat(info.size()));
    // For packed and deleted mail the box itself does not tell incoming from outgoing, so the
    // number at the start of the state cell is used instead. From kSend upward the last argument
    // below is 1, under it 0.
    int from = box;
    if (box == MailBoxes::kPacked || box == MailBoxes::kDeleted)
        from = QOR_Module::LeadingNumber(list.cell(row, MailRow::kState));
    MailUserInfo user;
    int userRow = 0;
    SetMailUserColumns(user, list, row, userRow, from >= MailBoxes::kSend ? 1 : 0);
    LVModule::MailPetInfoSet(list, row, petFolder, QString());
    if (Table* table = TableList(box)) {
        ListRowToTable(*table, list, row);
        TableChangedFlags[box] = kTrue;
    }
}

}  // namespace

void MailRowRebuild(Table& list) {
    int selected = 0;
    // Counted before duplicates are dropped, so the total can exceed the steps made when a
    // selected duplicate goes on the way.
    for (int r = 1; r <= list.rowCount(); ++r)
        if (list.isSelected(r)) ++selected;
    if (selected == 0) return;
    StoreCall::ProgressStart(QString::number(selected), QStringLiteral("再構築中[") + shownTag() + u']');
    SaveTreeLists();
    // processEvents in the loop lets input through, so the list is disabled to keep the user from
    // changing rows or selection halfway.
    list.setEnabled(false);
    // rowCount is read on each pass because dropDuplicates can shorten the list.
    for (int i = 1; i <= list.rowCount(); ++i) {
        if (!list.isSelected(i)) continue;
        StoreCall::ProgressStep(list.cell(i, MailRow::kTitle));
        QCoreApplication::processEvents();
        const int box = LVBaseModule::FindMailFolder(list.cell(i, MailRow::kMessageId), 0, 0);
        Table* table = TableList(box);
        if (box > MailBoxes::kLastMail || !table) continue;
        // Only rows below i leave the list, so i still names the same mail for rebuildRow.
        dropDuplicates(list, i, *table, box);
        rebuildRow(list, i, box);
    }
    list.setEnabled(true);
    StoreCall::MailListSave(kFalse);
    StoreCall::ProgressEnd();
}

int ListRowToTable(Table& table, const Table& list, int listRow) {
    const int row = LVBaseModule::FindRow(table, MailRow::kMessageId, list.cell(listRow, MailRow::kMessageId), 0);
    if (row == 0) return kFalse;
    // Cells are copied by position, column 0 included, so both tables need the same column layout.
    for (int c = 0; c < table.columnCount(); ++c) table.setCell(row, c, list.cell(listRow, c));
    table.setRowImages(row, list.largeImage(listRow), list.smallImage(listRow));
    return kTrue;
}

void UserFuriwakeSet(Table& list, int row) {
    if (list.rowCount() == 0 || row < 1 || row > list.rowCount()) return;
    const QString user = list.cell(row, MailRow::kUserInfo);
    const QString folder = list.cell(row, MailRow::kTreeInfo);
    const int box = LVBaseModule::FindMailFolder(list.cell(row, MailRow::kMessageId), 0, 0);
    // Column 0 stands for a box without a filing rule; the function then ends before anything is
    // changed.
    int column = 0;
    if (box == MailBoxes::kReceive || box == MailBoxes::kReceived) column = UserRow::kRecvTreeId;
    if (box == MailBoxes::kSend || box == MailBoxes::kSent) column = UserRow::kSendTreeId;
    Table* table = TableList(box);
    if (column == 0 || !table) return;
    SaveTreeLists();
    if (Table* users = TableList(MailBoxes::kUsers)) {
        const int userRow = LVBaseModule::FindRow(*users, UserRow::kUserId, user, 0);
        if (userRow > 0 && users->cell(userRow, column) != folder) {
            users->setCell(userRow, column, folder);
            TableChangedFlags[MailBoxes::kUsers] = kTrue;
        }
    }
    const int count = table->rowCount();
    StoreCall::ProgressStart(QString::number(count), shownTag());
    for (int r = 1; r <= count; ++r) {
        StoreCall::ProgressStep(QString());
        // Mail already in the folder is passed over, which also keeps the current mail from being
        // appended again when its table row agrees with the list.
        if (table->cell(r, MailRow::kUserInfo) == user && table->cell(r, MailRow::kTreeInfo) != folder) {
            table->setCell(r, MailRow::kTreeInfo, folder);
            LVModule::CopyRow(list, *table, r, 0, -1);
            TableChangedFlags[box] = kTrue;
        }
        QCoreApplication::processEvents();
    }
    StoreCall::ProgressEnd();
}

}  // namespace TreeModule
