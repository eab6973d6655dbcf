/*
 * Removes a user and reassigns the mails that named that user. The user row goes first, then each
 * mail box is searched for the old id, and MailUserChk picks the new owner from the mail itself.
 * The tables touched are only flagged as changed, so saving is left to others.
 */
#include "mailbox/settings/user_del_mail_reset.h"

#include "entities/users/mail_user_chk.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "maillib/rows/row_icons.h"

namespace SettingsLists {

namespace {

bool IsSendBox(int box) { return box == MailBoxes::kSend || box == MailBoxes::kSent; }

}  // namespace

// Packed and deleted mails keep the number of the box they came from, and that decides for them;
// an empty origin counts as received.
int IsSendBoxMail(const Table& table, int box, int row) {
    if (IsSendBox(box)) return 1;
    if (box != MailBoxes::kPacked && box != MailBoxes::kDeleted) return 0;
    const QString origin = table.cell(row, MailRow::kOriginalBox).trimmed();
    return !origin.isEmpty() && IsSendBox(origin.toInt()) ? 1 : 0;
}

int UserDelMailReset(const QString& userId) {
    Table* users = TableList(MailBoxes::kUsers);
    if (!users || userId.isEmpty()) return 0;
    const int userRow = LVBaseModule::FindRow(*users, UserRow::kUserId, userId, 0);
    if (userRow == 0) return 0;
    // The row must be gone before the mails are checked, or the deleted user could be found as
    // owner again.
    users->removeRow(userRow);
    TableChangedFlags[MailBoxes::kUsers] = -1;
    // The loop relies on the box numbers from kReceive to kDeleted being consecutive.
    for (int box = MailBoxes::kReceive; box <= MailBoxes::kDeleted; ++box) {
        Table* mails = TableList(box);
        if (!mails) continue;
        // Each search resumes from the row just handled, so the box is walked once, whatever owner
        // the mail received.
        for (int row = LVBaseModule::FindRow(*mails, MailRow::kUserInfo, userId, 0); row != 0;
             row = LVBaseModule::FindRow(*mails, MailRow::kUserInfo, userId, row)) {
            mails->setCell(row, MailRow::kUserInfo, QString());
            const int sent = IsSendBoxMail(*mails, box, row);
            MailUserInfo info;
            const int owner = MailModule::MailUserChk(info, 0, sent, row, *mails);
            // The result is a row number in the user table, unless it is 0, negative or carries
            // the error bit. In those cases the owner, folder and automatic settings are all
            // emptied.
            const bool found = owner > 0 && (owner & MailModule::kMailUserError) == 0;
            mails->setCell(row, MailRow::kUserInfo, found ? users->cell(owner, UserRow::kUserId) : QString());
            mails->setCell(row, MailRow::kTreeInfo,
                           found ? users->cell(owner, sent ? UserRow::kSendTreeId : UserRow::kRecvTreeId) : QString());
            mails->setCell(row, MailRow::kAutoDelete, found ? users->cell(owner, UserRow::kAutoDelete) : QString());
            mails->setCell(row, MailRow::kAutoHtml, found ? users->cell(owner, UserRow::kAutoHtml) : QString());
            LVBaseModule::SetRowIcon(*mails, row, 1, -1);
            TableChangedFlags[box] = -1;
        }
    }
    return -1;
}

}  // namespace SettingsLists
