/*
 * Looks up the owner user of mail rows, writes it into them and keeps the mailbox window's list in
 * step. RowOwnerSet does the work for one row. MailUserSet runs it over a row or a whole box and
 * then refreshes list and counts, while MailOwnerSet and StoredRowShow offer the two halves to a
 * caller that stores the mail in between. Changes are noted in TableChangedFlags and not saved
 * here.
 */
#include "proxy/housekeeping/mail_user_set.h"

#include "entities/users/mail_user_chk.h"
#include "foundation/channel/qor_module.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "maillib/postpet/postpet_part.h"
#include "maillib/postpet/postpet_reply.h"
#include "proxy/notice/box_counts.h"
#include "proxy/notice/new_mail_notify.h"
#include "store/marks/mail_marks.h"
#include "store/tree/tree_window.h"

namespace Housekeeping {

namespace {

const QString kDone = QStringLiteral("済");
const QString kDeletedStart = QStringLiteral("削");

// Rows count from 1, so 0 means not found; with duplicate ids the first row wins.
int RowOfId(const Table& table, const QString& id) {
    for (int r = 1; r <= table.rowCount(); ++r)
        if (table.cell(r, MailRow::kMessageId) == id) return r;
    return 0;
}

// The dialog mode of a row, and whether it is a pet mail the mode works on.
int DialogModeOf(const Table& list, int row, int mode, bool& petMail) {
    petMail = (mode == 2 || mode == 3) && MailBaseModule::PostPetRowChk(list, row) == 2 &&
              MailModule::PetDiaryChk(list, row, 0) == 0;
    if (mode == 1) return 1;
    return petMail ? mode : 0;
}

// One row's owner: false for a row that already has its user (a pet mail
// of modes 2 and 3 is looked up again); *set says whether one was set.
bool RowOwnerSet(Table& list, int box, int mode, int r, bool& set) {
    bool petMail = false;
    const int dialogMode = DialogModeOf(list, r, mode, petMail);
    set = false;
    if (QOR_Module::LeadingNumber(list.cell(r, MailRow::kUserInfo)) != 0 && !petMail) return false;
    if (dialogMode != 0) {
        const QString state = list.cell(r, MailRow::kState);
        if (!state.startsWith(kDeletedStart) && !state.startsWith(kDone)) {
            // "ABC" becomes "済BC", and an empty state becomes "済". This happens before the look-up
            // and stays even if no user is found.
            list.setCell(r, MailRow::kState, kDone + state.mid(1));
            TableChangedFlags[box] = -1;
        }
    }
    const int direction = box == MailBoxes::kSend ? 1 : 0;
    MailUserInfo info;
    const int found = MailModule::MailUserChk(info, dialogMode, direction, r, list);
    // The result carries a user's row and may have error bits set in it, so being above 0 is not
    // enough.
    set = found > 0 && (found & MailModule::kMailUserError) == 0;
    if (set) {
        int userRow = found;
        TreeModule::SetMailUserColumns(info, list, r, userRow, direction);
        TableChangedFlags[box] = -1;
    }
    // True means looked up, not found: the caller still has to add the row to the shown list if it
    // is missing there.
    return true;
}

// The mailbox window's list when it shows the box's fixed node, else null.
Table* ShownListOf(int box) {
    TreeWindow& window = TreeModule::Window();
    // The test for > 0 keeps a shown node of 0 from matching a fixed node of 0.
    return window.loaded() && window.shownNode() > 0 && window.shownNode() == window.fixedNode(box)
               ? window.shownList()
               : nullptr;
}

// The shown list gets a row it lacks, and a row whose owner was set anew;
// true when it changed.
bool ShownRowFollow(Table& shown, const Table& list, int r, bool ownerSet) {
    const int shownRow = RowOfId(shown, list.cell(r, MailRow::kMessageId));
    if (shownRow > 0 && ownerSet) LVModule::RowReplace(shown, shownRow, list, r);
    else if (shownRow == 0) LVModule::CopyRow(shown, list, r, -1, -1);
    return ownerSet || shownRow == 0;
}

}  // namespace

int MailUserSet(Table& list, int box, int mode, int row, int notify) {
    if (box != MailBoxes::kReceive && box != MailBoxes::kSend) return 0;
    if (row < 0 || row > list.rowCount()) return 0;
    const int direction = box == MailBoxes::kSend ? 1 : 0;
    Table* shown = ShownListOf(box);
    const int first = row == 0 ? 1 : row;
    const int last = row == 0 ? list.rowCount() : row;
    int result = 0;
    bool shownChanged = false;
    for (int r = first; r <= last; ++r) {
        bool set = false;
        if (!RowOwnerSet(list, box, mode, r, set)) continue;
        if (set) result = -1;
        // When the window shows this very table there is nothing to copy. ShownRowFollow must
        // stand before the ||: the other way round, the first change would stop the later rows
        // from being followed.
        if (shown && shown != &list) shownChanged = ShownRowFollow(*shown, list, r, set) || shownChanged;
    }
    // shownChanged can be true only if shown is not null, so no further test is needed.
    if (row == 0 && shownChanged) shown->sortRows();
    NewMailNotice::MailBoxCountSet(box, 0);
    if (notify == -1) NewMailNotice::NewMailNotify(direction, 0);
    return result;
}

bool MailOwnerSet(Table& list, int box, int row) {
    if (box != MailBoxes::kReceive && box != MailBoxes::kSend) return false;
    if (row < 1 || row > list.rowCount()) return false;
    bool set = false;
    // Mode 0 leaves the row's state text alone; if a user is set, the flag raised is that of box,
    // even when list is a staging table.
    RowOwnerSet(list, box, 0, row, set);
    return set;
}

void StoredRowShow(int box, const Table& table, int row) {
    if (row < 1 || row > table.rowCount()) return;
    // Passing true replaces a row already shown with the stored one, not just adds a missing one.
    if (Table* shown = ShownListOf(box); shown && shown != &table) ShownRowFollow(*shown, table, row, true);
}

void ReceiveUserAssign() {
    if (Table* receive = TableList(MailBoxes::kReceive)) MailUserSet(*receive, MailBoxes::kReceive, 0, 0, -1);
}

}  // namespace Housekeeping
