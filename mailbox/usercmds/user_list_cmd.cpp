/*
 * Carries out the menu commands of a user list and the multi-row delete of user and address-book
 * lists. The shown list is a table of its own, so a row to be edited or deleted is traced back to
 * its source by id or by content. The work is done there or through a link, and the shown row is
 * then replaced, appended or removed to match. Rows count from 1, and 0 means none.
 */
#include "mailbox/usercmds/user_list_cmd.h"

#include "entities/accounts/id_high_water.h"
#include "entities/users/user_form.h"
#include "entities/users/user_form_texts.h"
#include "entities/users/user_openers.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"
#include "maillib/rows/row_icons.h"

namespace UserListCmds {

namespace {

constexpr int kQuoted = -1;

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// An address with * or ? stands for a pattern, so the mail builders below leave the recipient
// empty for it.
bool HasWildcard(const QString& address) {
    return address.contains(QLatin1Char('*')) || address.contains(QLatin1Char('?'));
}

// The user-table row a list row stands for: by its id, else the row equal on
// the columns that tell users apart. Patterns in a list row are literal, so
// a row "*@example.jp" never stands for another user.
int UserRowOf(const Table& users, const Table& list, int row) {
    // An id settles the matter alone: when the user table does not have it, the columns below are
    // not tried.
    const QString id = list.cell(row, UserRow::kUserId);
    if (!id.isEmpty()) return LVBaseModule::FindRow(users, UserRow::kUserId, id, 0);
    // For a row without an id, all five columns must agree, letter case aside, and the first such
    // user wins. Blanks around the pet kinds are ignored.
    for (int r = 1; r <= users.rowCount(); ++r) {
        bool same = true;
        for (int column : {UserRow::kUserName, UserRow::kMasterHost, UserRow::kOriginalHost})
            same = same && SameText(users.cell(r, column), list.cell(row, column));
        for (int column : {UserRow::kPetKind, UserRow::kSubPetKind})
            same = same && SameText(users.cell(r, column).trimmed(), list.cell(row, column).trimmed());
        if (same) return r;
    }
    return 0;
}

// The address-book row of a list row: nickname and address equal, letter
// case aside, never as patterns.
int BookRowOf(const Table& book, const Table& list, int row) {
    for (int r = 1; r <= book.rowCount(); ++r)
        if (SameText(book.cell(r, AddressRow::kUserName), list.cell(row, AddressRow::kUserName)) &&
            SameText(book.cell(r, AddressRow::kNickName), list.cell(row, AddressRow::kNickName)))
            return r;
    return 0;
}

// Shows user row d, saved by the dialog, in the list where it belongs.
void AfterSave(UserListScene& scene, Table& users, int d) {
    Table& list = *scene.list;
    const UserListLinks& l = scene.links;
    LVBaseModule::SetRowIcon(users, d, 2, -1);
    const QString id = users.cell(d, UserRow::kUserId);
    // The user's place in the shown list, 0 when absent. It is needed before the list changes,
    // since it decides both the tree operation and what happens to the row.
    const int f = id.isEmpty() ? 0 : LVBaseModule::FindRow(list, UserRow::kUserId, id, 0);
    bool belongs = true;
    if (!scene.groupNode) {
        // Under the group node a saved row belongs without asking. Elsewhere the link decides, and
        // without one the user counts as not belonging, so a row already shown is removed.
        belongs = l.inShownList && l.inShownList(d);
        if (l.userNodeSet) l.userNodeSet(f == 0 ? 1 : 0, d, id);
    }
    bool appended = false;
    // Belonging and shown means replace, belonging but absent means append, and shown but no
    // longer belonging means remove. A user who neither belongs nor is shown leaves the list as it
    // was.
    if (belongs && f > 0) {
        LVModule::RowReplace(list, f, users, d);
    } else if (belongs) {
        LVModule::CopyRow(list, users, d, -1, -1);
        appended = true;
    } else if (f > 0) {
        list.removeRow(f);
    }
    if (l.userChangeApply) l.userChangeApply(id);
    // Only an appended row changes the count here; replacing a row keeps it.
    if (appended && l.settingCountSet) l.settingCountSet(scene.groupNode ? 4 : 1);
}

}  // namespace

NewMailFields UserRowMail(const Table& list, int row, bool userList) {
    NewMailFields m;
    if (row < 1 || row > list.rowCount()) return m;
    const QString address = list.cell(row, UserRow::kUserName);
    // An empty address passes this test as well, which is how a group row gets its recipient: the
    // formatted nickname followed by ":;". A pattern row still gets its sender below.
    if (!HasWildcard(address)) {
        m.to = AllDEF::MailAddressFormat(list.cell(row, UserRow::kNickName), address, kQuoted);
        // A group is written as a group address.
        if (address.isEmpty()) m.to += QStringLiteral(":;");
    }
    m.from = AllDEF::MailAddressFormat(list.cell(row, UserRow::kMasterNickName), list.cell(row, UserRow::kMasterHost),
                                       kQuoted);
    if (userList) m.option = list.cell(row, UserRow::kPetKind).trimmed();
    return m;
}

// Fills the recipient alone; sender and option stay empty, as do all three fields for a row
// outside the list.
NewMailFields AddressRowMail(const Table& list, int row) {
    NewMailFields m;
    if (row < 1 || row > list.rowCount()) return m;
    const QString address = list.cell(row, AddressRow::kUserName);
    if (!HasWildcard(address))
        m.to = AllDEF::MailAddressFormat(list.cell(row, AddressRow::kNickName), address, kQuoted);
    return m;
}

// Commands that need a row leave the switch quietly when none is selected. Leaving by break still
// refreshes the node count at the end, even after a cancelled dialog, while an unknown command
// returns without it.
void UserListCmd(UserListScene& scene, int command) {
    if (!scene.list) return;
    Table& list = *scene.list;
    const UserListLinks& l = scene.links;
    const int row = scene.selectedRow;
    const bool onRow = row >= 1 && row <= list.rowCount();
    Table& users = UserTables::Users();
    switch (command) {
    case kMailerStart: {
        if (!onRow) break;
        const int mailer = UserTables::MailerRowOfId(list.cell(row, UserRow::kMailerId).toInt());
        if (mailer > 0 && l.mailerExec) l.mailerExec(mailer);
        break;
    }
    case kAddressBook: {
        if (!onRow) break;
        const int entry = UserTables::BookRowOf(list.cell(row, UserRow::kUserName));
        // A row without an address, such as a group, beeps even if the lookup found an entry.
        if (entry == 0 || list.cell(row, UserRow::kUserName).isEmpty()) {
            if (l.beep) l.beep();
        } else if (l.addressFormOpen) {
            l.addressFormOpen(entry);
        }
        break;
    }
    case kMailWrite:
        if (onRow && l.mailMakeReq) {
            const NewMailFields m = UserRowMail(list, row, true);
            l.mailMakeReq(m.from, m.to, m.option);
        }
        break;
    case kGroupNew:
    case kUserNew:
    case kEdit: {
        int target = 0;
        // Only an edit needs a row and its user; for a new group or user the target stays 0.
        if (command == kEdit) {
            if (!onRow) break;
            target = UserRowOf(users, list, row);
            if (target == 0) break;
        }
        // The link numbers its requests differently from the menu: 0 new group, 1 new user, 2
        // edit. The row it returns is checked against the table before use, and 0 ends the command
        // without a save.
        const int d = l.userEditReq ? l.userEditReq(command == kGroupNew ? 0 : command == kUserNew ? 1 : 2, target) : 0;
        if (d >= 1 && d <= users.rowCount()) AfterSave(scene, users, d);
        break;
    }
    case kDelete: ListRowDelete(scene, kUsersTable); break;
    case kMove:
        if (l.chooseUserFolder && l.userFolderIdou) {
            const QString key = l.chooseUserFolder();
            if (!key.isEmpty()) l.userFolderIdou(key);
        }
        break;
    case kColumns:
        if (l.columnChooser) l.columnChooser();
        break;
    default: return;
    }
    if (l.nodeCountSet) l.nodeCountSet();
}

// Walks the list once and asks for each selected row until the answer is "all". Stopping midway
// keeps the deletions already made, and the closing steps still run for them.
bool ListRowDelete(UserListScene& scene, int table) {
    if (!scene.list || scene.list->rowCount() == 0) return false;
    Table& list = *scene.list;
    const UserListLinks& l = scene.links;
    int selected = 0;
    for (int r = 1; r <= list.rowCount(); ++r) selected += list.isSelected(r) ? 1 : 0;
    const int allMode = selected > 1 ? 1 : 0;
    bool all = false;
    bool deleted = false;
    // Advances past unselected and skipped rows only. After a deletion the next row moves up into
    // the same number: with rows 2 and 3 selected, deleting row 2 makes the old row 3 the new row
    // 2.
    int r = 1;
    while (r <= list.rowCount()) {
        if (!list.isSelected(r)) {
            ++r;
            continue;
        }
        if (!all) {
            const QString text = QStringLiteral("「") +
                                 AllDEF::MailAddressFormat(list.cell(r, UserRow::kNickName),
                                                           list.cell(r, UserRow::kUserName), kQuoted) +
                                 QStringLiteral("」\r\nを削除しますか？");
            // Without a link the answer is 2, so nothing is deleted unasked.
            const int answer = l.askVerb ? l.askVerb(text, allMode, QStringLiteral("削除")) : 2;
            if (answer == 2 || answer == -1) break;
            if (answer == 3) {
                ++r;
                continue;
            }
            if (answer == 5) all = true;
            else if (answer != 6) break;
        }
        // Switched on at the first real deletion, so a run in which everything is skipped or
        // stopped never turns it on.
        if (!deleted && l.busy) l.busy(true);
        deleted = true;
        if (table == kUsersTable) {
            const QString id = list.cell(r, UserRow::kUserId);
            if (!id.isEmpty()) {
                // The ids of deleted users are never handed out again.
                Table& users = UserTables::Users();
                // Has to come before userDelete: once the row is gone, the next number worked out
                // from the table could be lower. If the next number is 8, 7 is recorded.
                IdHighWater::Record(UserFormTexts::kUserIdMark, UserOpeners::NextIdNumber(users, UserRow::kUserId) - 1);
                if (l.userNodeSet) l.userNodeSet(2, 0, id);
                // Also removes the user row and gives its mails their owners anew.
                if (l.userDelete) l.userDelete(id);
            }
        } else if (Table* book = TableList(MailBoxes::kAddressBook)) {
            // A row with no matching entry still leaves the shown list below; the book is then
            // neither changed nor marked for saving.
            if (const int entry = BookRowOf(*book, list, r); entry > 0) {
                book->removeRow(entry);
                TableChangedFlags[MailBoxes::kAddressBook] = -1;
            }
        }
        list.removeRow(r);
    }
    // The counts are taken after the last removal, and saving comes before the busy state is
    // lifted.
    if (deleted) {
        if (table == kUsersTable && l.settingCountSet) l.settingCountSet(1);
        if (l.nodeCountSet) l.nodeCountSet();
        if (l.saveDirtyTables) l.saveDirtyTables();
        if (l.busy) l.busy(false);
    }
    return deleted;
}

}  // namespace UserListCmds
