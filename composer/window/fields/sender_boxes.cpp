/*
 * Builds the two sender lists from the user and account tables, with the most fitting sender in
 * front. First comes the sender tied to the recipient, or else the proposed account; then the
 * accounts, then the senders named in user rows, which enter the full list alone. The boxes show
 * the first entry of their list, so the order of these steps decides the proposed sender.
 */
#include "composer/window/fields/sender_boxes.h"

#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"
#include "maillib/rows/row_addresses.h"

namespace ComposeWindow {

void SenderBoxes::fill(const QString& toText, const QString& senderText) {
    const QString toAddress = AllDEF::MailAddressGet(toText, 0);
    const QString senderAddress = AllDEF::MailAddressGet(senderText, 0);
    QString name;
    // In the other modes the name stays empty and the account's nickname is used below.
    if (settings_.LastAcountMode == 1) name = AllDEF::AddressNameGet(senderText);
    items_[0].clear();
    items_[1].clear();
    // Looking in the full list is enough, as whatever enters the short list enters the full one
    // too. This holds while addBoth runs before addFull; the other way round, an account already
    // in the full list would be missing from the short one.
    const auto addBoth = [this](const QString& entry) {
        if (has(entry, 1)) return;
        items_[1] << entry;
        items_[0] << entry;
    };

    const Table* users = TableList(MailBoxes::kUsers);
    const Table* acounts = TableList(MailBoxes::kAcounts);
    bool found = false;
    QString entry;
    if (users) {
        // Looks for a user row that matches both the recipient and the proposed sender. Table rows
        // count from 1, so a result above 0 is a hit.
        const int row = LVBaseModule::FindRowMulti(
            *users, 1, {UserRow::kUserName, toAddress, UserRow::kMasterHost, senderAddress});
        if (row > 0) {
            const QString host = LVBaseModule::GetCell(*users, row, UserRow::kMasterHost);
            if (AllDEF::WildCardChk(host) == 0 && !host.isEmpty()) {
                found = true;
                entry = AllDEF::MailAddressFormat(LVBaseModule::GetCell(*users, row, UserRow::kMasterNickName), host, 1);
            }
        }
    }
    // No usable user row: the proposed sender is taken if it is one of the accounts.
    if (!found) {
        const int row = LVModule::AcountRowFind(senderAddress, 1);
        if (row > 0 && acounts) {
            found = true;
            if (name.isEmpty()) name = LVBaseModule::GetCell(*acounts, row, AcountRow::kNickName);
            entry = AllDEF::MailAddressFormat(name, senderAddress, 1);
        }
    }
    // Goes in before the loops to become the first entry. When an account loop yields the same
    // text again, the repeat is refused and this place is kept.
    if (found) addBoth(entry);
    if (acounts)
        for (int row = 1; row <= acounts->rowCount(); ++row)
            addBoth(AllDEF::MailAddressFormat(LVBaseModule::GetCell(*acounts, row, AcountRow::kNickName),
                                              LVModule::AcountAddressGet(row), 1));
    if (users) {
        const auto addFull = [&](int row) {
            const QString host = LVBaseModule::GetCell(*users, row, UserRow::kMasterHost);
            if (host.isEmpty()) return;
            const QString e =
                AllDEF::MailAddressFormat(LVBaseModule::GetCell(*users, row, UserRow::kMasterNickName), host, 1);
            if (!has(e, 1)) items_[1] << e;
        };
        // Rows that name the proposed sender come ahead of the other user rows. The search resumes
        // at row + 1, or it would find the same row forever.
        for (int row = LVBaseModule::FindRow(*users, UserRow::kMasterHost, senderAddress, 1); row > 0;
             row = LVBaseModule::FindRow(*users, UserRow::kMasterHost, senderAddress, row + 1))
            addFull(row);
        // Passes over the rows of the first search again; has() drops their repeats.
        for (int row = 1; row <= users->rowCount(); ++row) addFull(row);
    }
    if (!items_[1].isEmpty()) {
        // The short list can be empty while the full one is not, for instance with user rows but
        // no accounts.
        text_[0] = items_[0].isEmpty() ? QString() : items_[0].first();
        text_[1] = items_[1].first();
    } else {
        setBoth(senderText);
    }
}

}  // namespace ComposeWindow
