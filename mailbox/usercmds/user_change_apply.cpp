/*
 * Asks one question, then walks the box tables and stamps the user's current columns on the mail
 * rows that belong to the user. A row belongs by its stored user id or, when it has none, by
 * identification, and the direction settled on the way picks the folder and the pet. The shown
 * list is a table of its own, so its rows are found by message id and refreshed or removed as the
 * walk goes on.
 */
#include "mailbox/usercmds/user_change_apply.h"

#include "entities/users/mail_user_chk.h"
#include "entities/users/user_form.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "maillib/postpet/postpet_reply.h"
#include "maillib/rows/row_icons.h"

#include <array>

namespace UserChangeApplying {

namespace {

constexpr int kYes = 6;

// Copies taken once before the walk. In the pet arrays index 0 is the main pet and 1 the sub pet.
struct UserValues {
    QString acount, recvTree, sendTree, autoDelete, autoHtml;
    std::array<QString, 2> petName, petKind;
    // An empty kind or one containing "UMA" counts as unknown, and the mail then keeps the pet
    // columns it has.
    bool petKnown(int i) const {
        return !petKind[size_t(i)].isEmpty() && !petKind[size_t(i)].contains(QStringLiteral("UMA"));
    }
};

bool PackedBox(int box) { return box == MailBoxes::kPacked || box == MailBoxes::kDeleted; }

// The user row the identification gives for a mail row without an owner.
int Identify(const Table& mails, int row, int direction) {
    // A result with the error bit becomes 0, which cannot equal the user row looked for, because
    // UserChangeApply has already returned when that row is 0.
    MailUserInfo info;
    const int found = MailModule::MailUserChk(info, 0, direction, row, mails);
    return (found & MailModule::kMailUserError) != 0 ? 0 : found;
}

}  // namespace

bool UserChangeApply(Table* list, int origin, const QString& userId, bool keepRows, const UserChangeLinks& links) {
    Table& users = UserTables::Users();
    const int u = userId.isEmpty() ? 0 : LVBaseModule::FindRow(users, UserRow::kUserId, userId, 0);
    if (u == 0) return false;
    UserValues v;
    v.acount = users.cell(u, UserRow::kAcountId);
    v.recvTree = users.cell(u, UserRow::kRecvTreeId);
    v.sendTree = users.cell(u, UserRow::kSendTreeId);
    v.petName = {users.cell(u, UserRow::kPetName), users.cell(u, UserRow::kSubPetName)};
    v.petKind = {users.cell(u, UserRow::kPetKind), users.cell(u, UserRow::kSubPetKind)};
    v.autoDelete = users.cell(u, UserRow::kAutoDelete);
    v.autoHtml = users.cell(u, UserRow::kAutoHtml);
    const bool mailMode = origin == kFromMailList;

    if (list && list->rowCount() > 0) {
        // Stops at the last row at the latest: with three rows and none selected, row 3 gets the
        // icon.
        int selected = 1;
        while (selected < list->rowCount() && !list->isSelected(selected)) ++selected;
        LVBaseModule::SetRowIcon(*list, selected, mailMode ? 1 : 2, -1);
    }
    // Without a link the change goes ahead unasked. Up to here no mail row has been written and
    // the window is still enabled, so returning needs no clean-up.
    if (!links.askYesNo || links.askYesNo(kQuestion) != kYes) return false;

    if (links.windowEnable) links.windowEnable(false);
    // Counts the rows of the same boxes the walk visits; a step is reported for each row before it
    // can be skipped, so the steps add up to this total.
    int total = 0;
    for (int box = MailBoxes::kReceive; box <= MailBoxes::kDeleted; ++box)
        if (const Table* t = TableList(box)) total += t->rowCount();
    if (links.progressStart) links.progressStart(total);

    for (int box = MailBoxes::kReceive; box <= MailBoxes::kDeleted; ++box) {
        Table* mails = TableList(box);
        if (!mails) continue;
        for (int r = 1; r <= mails->rowCount(); ++r) {
            if (links.progressStep) links.progressStep(mails->cell(r, MailRow::kTitle));
            const QString owner = mails->cell(r, MailRow::kUserInfo);
            const QString state = mails->cell(r, MailRow::kState).trimmed();
            // The box alone settles the direction except in the packed and deleted boxes, where
            // the state decides below: "3" gives 1 (sent), "1" gives 0 (received).
            int direction = box == MailBoxes::kSend || box == MailBoxes::kSent ? 1 : 0;
            if (!owner.isEmpty()) {
                if (owner != userId) continue;
                if (PackedBox(box)) direction = !state.isEmpty() && state.toInt() >= 2 ? 1 : 0;
            } else if (PackedBox(box) && state.isEmpty()) {
                // Received first, then sent: the first direction that finds a user.
                const int received = Identify(*mails, r, 0);
                // The sent direction is tried only when the received one finds nobody. If the
                // received one finds a different user, the row is skipped without trying the
                // other.
                direction = received > 0 ? 0 : 1;
                if ((received > 0 ? received : Identify(*mails, r, 1)) != u) continue;
            } else {
                if (PackedBox(box)) direction = state.toInt() >= 2 ? 1 : 0;
                if (Identify(*mails, r, direction) != u) continue;
            }
            mails->setCell(r, MailRow::kMasterAcountId, v.acount);
            mails->setCell(r, MailRow::kUserInfo, userId);
            // Writes the settled direction back, so a row whose state was empty does not need both
            // identifications next time.
            if (PackedBox(box)) mails->setCell(r, MailRow::kState, direction == 1 ? QStringLiteral("3") : QStringLiteral("1"));
            mails->setCell(r, MailRow::kTreeInfo, direction == 1 ? v.sendTree : v.recvTree);
            mails->setCell(r, MailRow::kAutoDelete, v.autoDelete);
            mails->setCell(r, MailRow::kAutoHtml, v.autoHtml);
            if (mailMode) {
                // The title flag as the identification computes it: PostPet
                // diaries for sent and for received PostPet mails.
                const bool postPet = direction == 1 || !mails->cell(r, MailRow::kPetKind).trimmed().isEmpty();
                const int flag = postPet ? MailModule::PetDiaryChk(*mails, r, 0) : 0;
                // Received mails take the main pet for flag 0 and the sub pet otherwise; sent
                // mails are the other way round. A sent mail with flag 0 gives index 1, the sub
                // pet.
                const int pet = direction == 0 ? (flag == 0 ? 0 : 1) : (flag == 0 ? 1 : 0);
                if (v.petKnown(pet)) {
                    mails->setCell(r, MailRow::kPetName, v.petName[size_t(pet)]);
                    mails->setCell(r, MailRow::kPetKind, v.petKind[size_t(pet)]);
                }
            }
            LVBaseModule::SetRowIcon(*mails, r, 1, box);
            TableChangedFlags[box] = -1;
            if (mailMode && list) {
                const int shown = LVBaseModule::FindRow(*list, MailRow::kMessageId, mails->cell(r, MailRow::kMessageId), 0);
                if (shown > 0 && keepRows) LVModule::RowReplace(*list, shown, *mails, r);
                else if (shown > 0) list->removeRow(shown);
            }
        }
    }

    if (links.windowEnable) links.windowEnable(true);
    if (links.mailListSave) links.mailListSave();
    if (links.progressEnd) links.progressEnd();
    return true;
}

}  // namespace UserChangeApplying
