// The user dialog's search and live look-up: which user row the entries
// describe, what the dialog shows of it, and the delay through which typing
// and list clicks ask for a look-up.
#include "entities/users/pet_names.h"
#include "entities/users/user_form.h"
#include "entities/users/user_form_texts.h"
#include "foundation/channel/qor_module.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"

namespace {

using QOR_Module::LeadingNumber;
namespace T = UserFormTexts;

// The entries come from a mail or are typed: only the stored cells may be
// patterns, so "*@*" in a header or a typed "*@example.jp" never stands for
// a family member's row.
const QVariant& kAnyCell = LVBaseModule::kAnyNonEmptyCell;
constexpr int kPatternMode = 3;
constexpr int kExactFirstMode = 4;

}  // namespace

// Turns the number back into text with leading zeros, so 7 gives "0007"; longer numbers keep all
// their digits. With nothing selected the result is empty.
QString UserForm::SelectedMailerId() const {
    const int id = controls_.MailerCombo.selectedData();
    return controls_.MailerCombo.index < 0 ? QString() : QStringLiteral("%1").arg(id, 4, 10, QLatin1Char('0'));
}

// Searches from narrow to wide and stops at the first hit; 0 means none. Both addresses, the
// master and the mail client are criteria in every pass; only the two pet kinds are relaxed.
int UserForm::UserRowFind(const QString& friendAddress, const QString& ownAddress, const QString& master,
                          const QString& friendPetKind, const QString& ownPetKind, const QString& mailerId) const {
    const Table& users = UserTables::Users();
    const auto search = [&](int mode, const QVariant& friendKind, const QVariant& ownKind) {
        return LVBaseModule::FindRowMulti(users, mode,
                                          {UserRow::kUserName, friendAddress, UserRow::kMasterHost, ownAddress,
                                           UserRow::kOriginalHost, master, UserRow::kPetKind, friendKind,
                                           UserRow::kSubPetKind, ownKind, UserRow::kMailerId, mailerId});
    };
    int found = search(kExactFirstMode, friendPetKind, ownPetKind);
    // In pet mode one kind still counts before both are dropped: with friend kind "A" and own kind
    // "B" this pass keeps "A" and frees the own side; with an empty friend kind it keeps "B"
    // instead.
    if (found == 0 && petMode_) {
        found = friendPetKind.isEmpty() ? search(kPatternMode, kAnyCell, QVariant(ownPetKind))
                                        : search(kPatternMode, QVariant(friendPetKind), kAnyCell);
    }
    if (found == 0) found = search(kPatternMode, kAnyCell, kAnyCell);
    return found;
}

// An entry's data is its partner's index in the other combo. Typed text has index -1 and leaves
// the partner as it is.
void UserForm::SelectLinked(Combo& from, Combo& to) {
    if (from.index < 0) return;
    to.select(from.items[size_t(from.index)].data);
}

// Lets the row it finds overwrite the pets, mail client and folders shown, but not the address
// entries. With first set, direction_ names the side whose nickname is brought in line; otherwise
// the trigger does.
void UserForm::UserLookup(int trigger, bool first) {
    ++lookupRuns_;
    const Table& users = UserTables::Users();
    const Table& mailers = UserTables::Mailers();
    const QString friendAddress = controls_.AccComb[0].text.trimmed();
    const QString ownAddress = controls_.AccComb[1].text.trimmed();
    const QString mailerId = SelectedMailerId();

    // Must run before the search, because petInfo_[2] is one of its criteria: a newly chosen mail
    // client brings its own pet kind along.
    if ((trigger == kTypedMailer || first) && petMode_) {
        if (const int m = UserTables::MailerRowOfId(LeadingNumber(mailerId)); m > 0) {
            petInfo_[2] = mailers.cell(m, MailerRow::kPetKind);
            petInfo_[3] = MailModule::PetNameGet(controls_.MailerCombo.text, 0);
        }
    }
    const int side = first ? direction_ : trigger;
    if ((first || trigger <= kTypedOwnAddress) && (side == 0 || side == 1))
        SelectLinked(controls_.AccComb[size_t(side)], controls_.AliasComb[size_t(side)]);

    const int found = UserRowFind(friendAddress, ownAddress, controls_.MasterComb.text, petInfo_[0], petInfo_[2], mailerId);
    if (found > 0) {
        if (petMode_) {
            // Only the own side is read from the row; the friend's kind and name stay as they
            // were. Either side with an empty kind then becomes the unknown pet.
            petInfo_[2] = users.cell(found, UserRow::kSubPetKind).trimmed();
            petInfo_[3] = users.cell(found, UserRow::kMasterNickName);
            for (int s = 0; s < 2; ++s) {
                QString& kind = petInfo_[size_t(2 * s)];
                QString& name = petInfo_[size_t(2 * s + 1)];
                if (kind.isEmpty()) {
                    kind = T::kUnknownPet;
                    name = T::kUnknownPetName;
                }
                if (kind != T::kUnknownPet) controls_.AliasComb[size_t(s)].text = MailModule::PetNameCut(name);
            }
        }
        if (const int m = UserTables::MailerRowOfId(LeadingNumber(users.cell(found, UserRow::kMailerId))); m > 0) {
            // Selecting here bypasses MailerComboClick, so the look-up does not ask for another
            // one.
            for (int i = 0; i < int(controls_.MailerCombo.items.size()); ++i)
                if (controls_.MailerCombo.items[size_t(i)].data == LeadingNumber(mailers.cell(m, MailerRow::kMailerId)))
                    controls_.MailerCombo.select(i);
        }
        // The order must match k in folderPath and the slots of HolderINFO: receive, send,
        // display.
        static constexpr int kFolderColumns[] = {UserRow::kRecvTreeId, UserRow::kSendTreeId, UserRow::kUserTreeId};
        for (int k = 0; k < 3; ++k) {
            const QString key = users.cell(found, kFolderColumns[k]);
            const QString path = links_.folderPath && !key.isEmpty() ? links_.folderPath(k, key) : QString();
            // An empty key, an absent link or a missing node keeps the folder shown before.
            if (path.isEmpty()) continue;
            controls_.HolderINFO[size_t(k)].caption = path;
            controls_.HolderINFO[size_t(k)].tag = key;
        }
    }
    for (int s = 0; s < 2; ++s) {
        if (petMode_) {
            controls_.Image1[size_t(s)] = {petInfo_[size_t(2 * s)], petInfo_[size_t(2 * s + 1)]};
        } else if (found > 0) {
            controls_.Image1[size_t(s)] = {T::kPostImage, T::kPostman};
        } else {
            controls_.Image1[size_t(s)] = {QString(), T::kUndefined};
        }
    }
}

// Only the latest control is remembered: a new request replaces one not yet served. Filling the
// controls while populating starts no look-up.
void UserForm::RequestLookup(int control) {
    if (populating_ || closed_) return;
    typed_ = control;
    controls_.inputTimerOn = true;
    Disarm();
}

// A control other than the last one served is handled on the next tick. The same one again, from a
// count of 0, waits 10 ticks and is served on the 11th, after about 1.1 seconds; further typing
// does not restart the count.
void UserForm::InputTimerTick() {
    if (!controls_.inputTimerOn || typed_ < 0) return;
    controls_.inputTimerOn = false;
    int& counter = counters_[size_t(typed_)];
    if (typed_ == processed_ && counter < kInputRepeat) {
        ++counter;
        controls_.inputTimerOn = true;
        return;
    }
    processed_ = typed_;
    if (typed_ == kTypedFriendNick || typed_ == kTypedOwnNick) {
        // The nickname controls are 2 and 3, so s is 0 or 1. A nickname only selects its linked
        // address; no user search follows.
        const size_t s = size_t(typed_ - kTypedFriendNick);
        SelectLinked(controls_.AliasComb[s], controls_.AccComb[s]);
    } else {
        UserLookup(typed_, false);
    }
    counter = 0;
}

void UserForm::AccCombChange(int i, const QString& text) {
    if (i != 0 && i != 1) return;
    controls_.AccComb[size_t(i)].text = text;
    // Typed text belongs to no list entry, so the old link to a nickname must go.
    controls_.AccComb[size_t(i)].index = -1;
    if (i == 1) RequestLookup(kTypedOwnAddress);
}

void UserForm::AccCombClick(int i, int index) {
    if (i != 0 && i != 1) return;
    controls_.AccComb[size_t(i)].select(index);
    // A full counter skips the wait, so a click is served on the next tick even when the same
    // control was served last.
    counters_[size_t(i)] = kInputRepeat;
    RequestLookup(i);
}

void UserForm::AliasCombChange(int i, const QString& text) {
    if (i != 0 && i != 1) return;
    controls_.AliasComb[size_t(i)].text = text;
    controls_.AliasComb[size_t(i)].index = -1;
}

void UserForm::AliasCombClick(int i, int index) {
    if (i != 0 && i != 1) return;
    controls_.AliasComb[size_t(i)].select(index);
    counters_[size_t(kTypedFriendNick + i)] = kInputRepeat;
    RequestLookup(kTypedFriendNick + i);
}

void UserForm::MailerComboClick(int index) {
    controls_.MailerCombo.select(index);
    RequestLookup(kTypedMailer);
}

void UserForm::MasterCombClick(int index) {
    controls_.MasterComb.select(index);
    RequestLookup(kTypedMaster);
}
