// The register button of the user dialog: the entries' checks, the duplicate
// and wildcard questions, the account, the user row, the address book kept
// in step, and the files saved. In delete mode the same button deletes.
#include "entities/accounts/id_high_water.h"
#include "entities/users/user_form.h"
#include "entities/users/user_form_texts.h"
#include "entities/users/user_openers.h"
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/tables/item_form.h"
#include "foundation/tables/list_box.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/base_texts.h"
#include "foundation/text/mail_address.h"
#include "foundation/text/msg_string_text.h"
#include "maillib/companions/companion_launcher.h"
#include "maillib/headers/list_columns.h"
#include "maillib/rows/row_addresses.h"
#include "maillib/rows/row_icons.h"

#include <algorithm>

namespace {

namespace T = UserFormTexts;

// The quotes go first, so that blanks standing just inside them are at the ends of the text when
// it is trimmed.
QString CleanAddress(const QString& text) { return BaseModule::TrimChars(MsgString::QuoteCharDel(text), 0); }

// A stored address holding one of these is matched as a pattern.
bool HoldsPatternMarks(const QString& address) {
    return address.contains(u'*') || address.contains(u'?') || address.contains(u'[') || address.contains(u'#');
}

// Writes the whole table of a box. The callers here ignore the result: the flag, 0 when saved and
// -1 when not, is what remains of a failure. A box without a table leaves its flag alone.
bool RewriteShared(int box) {
    Table* table = TableList(box);
    if (!table) return false;
    const bool saved = LVBaseModule::SaveTableFile(*table, TableFileName(box), 1, -1);
    TableChangedFlags[box] = saved ? 0 : -1;
    return saved;
}

}  // namespace

// 6 is the message box answer Yes. Without a question hook the answer counts as No, so the step
// that asked is given up.
bool UserForm::Ask(const QString& question) const { return links_.askYesNo && links_.askYesNo(question) == 6; }

// Asks only about a pattern that came from a mail header, and only if the target row does not hold
// it already. Any answer but Yes, or no hook to ask with, refuses the entry and leaves the focus
// on it.
bool UserForm::HeaderPatternAccepted(int s, const QString& address) {
    if (!HoldsPatternMarks(address)) return true;
    const bool fromHeader = std::any_of(props_.HeaderAddresses.begin(), props_.HeaderAddresses.end(),
                                        [&](const QString& a) { return a.compare(address, Qt::CaseInsensitive) == 0; });
    // What the row already holds was kept before; only a header's text is asked about.
    const int stored = s == 0 ? UserRow::kUserName : UserRow::kMasterHost;
    if (!fromHeader || (targetRow_ > 0 && UserTables::Users().cell(targetRow_, stored) == address)) return true;
    if (links_.askYesNoDefaultNo && links_.askYesNoDefaultNo(T::kHeaderPattern.arg(address)) == 6) return true;
    focus_ = s;
    return false;
}

// The focus is the entry to return to: 0 or 1 for the two addresses, 4 for the mailer, -1 for
// none. It is set even when no notice hook is installed.
void UserForm::Refuse(const QString& message, int focus) {
    focus_ = focus;
    if (links_.notice) links_.notice(message);
}

void UserForm::ExeClick() {
    Disarm();
    if (closed_) return;
    focus_ = -1;
    if (workMode_ == kDelete)
        Delete();
    else if (workMode_ == kNew || workMode_ == kUpdate)
        Register();
}

// Every check and question that can stop the registration comes before the first write to the user
// table, so an early return leaves no half-filled row. Changes to workMode_, targetRow_ and the
// boxes do outlast such a return: the next click starts from them.
void UserForm::Register() {
    Table& users = UserTables::Users();
    std::array<QString, 2> address, nick;
    for (int s = 0; s < 2; ++s) {
        address[size_t(s)] = CleanAddress(controls_.AccComb[size_t(s)].text);
        if (address[size_t(s)].isEmpty()) {
            Refuse(T::kNoAddress, s);
            return;
        }
        Combo& alias = controls_.AliasComb[size_t(s)];
        // A blank alias is filled in from the address in the box itself, so it stays visible if a
        // later check refuses.
        if (alias.text.trimmed().isEmpty()) alias.text = AllDEF::AddressLocalGet(address[size_t(s)]);
        nick[size_t(s)] = CleanAddress(alias.text);
    }
    if (petMode_ && !controls_.MailerCombo.text.contains(QStringLiteral("postpet"), Qt::CaseInsensitive)) {
        Refuse(T::kNoPostPetMailer, 4);
        return;
    }
    for (int s = 0; s < 2; ++s)
        if (!HeaderPatternAccepted(s, address[size_t(s)])) return;
    const QString mailerId = SelectedMailerId();
    const std::array<bool, 2> wild{AllDEF::WildCardChk(address[0]) != 0, AllDEF::WildCardChk(address[1]) != 0};

    QString master = controls_.MasterComb.text;
    const int found = UserRowFind(address[0], address[1], master, petInfo_[0], petInfo_[2], mailerId);
    // The match may be another row than the one the dialog was opened on; the update then goes to
    // the match. If either address changed between plain and wildcard, say from {false, false} to
    // {true, false}, the row is not overwritten: the user is asked to register a new one.
    if (found > 0 && workMode_ == kUpdate) {
        if (wild != loadedWildcard_) {
            if (!Ask(T::kWildcardToNew)) return;
            workMode_ = kNew;
        } else {
            targetRow_ = found;
        }
    } else if (found > 0 && workMode_ == kNew) {
        // Yes turns the new registration into an update of the row already there, so the same
        // combination is not stored twice.
        if (!Ask(T::kAlreadyRegistered)) return;
        workMode_ = kUpdate;
        targetRow_ = found;
    } else if (found == 0 && workMode_ == kUpdate && props_.AllUserName.contains(address[0])) {
        // The address is known but not in this combination, so a new row is offered. An address
        // outside AllUserName skips the question and the update goes on with targetRow_.
        if (!Ask(T::kNotRegisteredToNew)) return;
        workMode_ = kNew;
    }

    const Table& acounts = UserTables::Acounts();
    // In pet mode the account belongs to the second address; otherwise it is the one chosen in the
    // master box.
    const QString acountAddress = petMode_ ? address[1] : master;
    if (petMode_ && master == address[1]) {
        Refuse(T::kPostPetChild, -1);
        AcountOpen(false);
        return;
    }
    int acountRow = LVModule::AcountRowFind(acountAddress, 0);
    if (acountRow == 0) {
        Refuse(T::kRegisterAcount.arg(acountAddress), -1);
        acountRow = AcountOpen(false);
        if (acountRow == 0) return;
        // Read back from the account's row, because the address registered in the dialog may
        // differ from the one asked for.
        master = LVModule::AcountAddressGet(acountRow);
        controls_.MasterComb.text = master;
    }

    // An update whose target lies outside the table is appended instead. The mode is settled here;
    // appended decides the rest.
    if (workMode_ == kUpdate && (targetRow_ <= 0 || targetRow_ > users.rowCount())) workMode_ = kNew;
    const bool appended = workMode_ == kNew;
    const int row = appended ? users.addRow(QString()) : targetRow_;
    const bool mailingList = !addressEditing_;
    const QString userId = !appended && !users.cell(row, UserRow::kUserId).isEmpty()
                               ? users.cell(row, UserRow::kUserId)
                               : IdHighWater::IdText(newUserNo_);
    const std::pair<int, QString> cells[] = {
        {UserRow::kNickName, nick[0]},
        {UserRow::kUserName, address[0]},
        {UserRow::kMasterHost, address[1]},
        {UserRow::kMasterNickName, nick[1]},
        {UserRow::kAcountId, acounts.cell(acountRow, AcountRow::kAcountId)},
        {UserRow::kMailerId, mailerId},
        {UserRow::kPetKind, petInfo_[0]},
        {UserRow::kPetName, petInfo_[1]},
        {UserRow::kSubPetKind, petInfo_[2]},
        {UserRow::kSubPetName, petInfo_[3]},
        {UserRow::kOriginalHost, master},
        {UserRow::kUserId, userId},
        {UserRow::kMailingList, mailingList ? QStringLiteral("1") : QStringLiteral("0")},
    };
    for (const auto& [column, text] : cells) users.setCell(row, column, text);
    LVBaseModule::SetRowIcon(users, row, 2, 0);

    // A mailing list gets no folder in the second slot. The loop below relies on the three folder
    // columns standing side by side from kRecvTreeId, in the order of this array.
    const std::array<QString, 3> folders{controls_.HolderINFO[0].tag, mailingList ? QString() : controls_.HolderINFO[1].tag,
                                         controls_.HolderINFO[2].tag};
    for (int k = 0; k < 3; ++k) users.setCell(row, UserRow::kRecvTreeId + k, folders[size_t(k)]);
    // A wildcard address stands for many correspondents, so it gets no entry in the address book.
    if (!wild[0]) {
        Table& book = UserTables::Addresses();
        int bookRow = UserTables::BookRowOf(address[0]);
        const bool newEntry = bookRow == 0;
        if (newEntry) bookRow = book.addRow(QString());
        // A new entry counts as changed from the start; with three blank folders the comparison
        // below might find no difference and the entry would never be saved.
        bool changed = newEntry;
        for (int k = 0; k < 3; ++k) {
            if (book.cell(bookRow, AddressRow::kRecvTreeId + k) == folders[size_t(k)]) continue;
            book.setCell(bookRow, AddressRow::kRecvTreeId + k, folders[size_t(k)]);
            changed = true;
        }
        if (changed) {
            book.setCell(bookRow, AddressRow::kUserName, address[0]);
            book.setCell(bookRow, AddressRow::kNickName, nick[0]);
            if (newEntry) {
                // A new entry is one more line at the end of the file, while a changed one needs
                // the whole file written again. A failed append sets the same flag as a failed
                // rewrite.
                if (!LVModule::AppendTableRow(book, bookRow, TableFileName(MailBoxes::kAddressBook)))
                    TableChangedFlags[MailBoxes::kAddressBook] = -1;
            } else {
                RewriteShared(MailBoxes::kAddressBook);
            }
        }
    }

    if (mailingList) {
        if (ListBox* list = MailingListBox()) MailBaseModule::ListUniqueAdd(*list, address[1]);
    }
    users.setCell(row, UserRow::kAutoDelete, QString::number(controls_.DelCheck.checked ? 1 : 0));
    users.setCell(row, UserRow::kAutoHtml, QString::number(controls_.AutoHTMLCheck.checked ? 1 : 0));
    users.setCell(row, UserRow::kHtmlInfo, workHtml_.isEmpty() ? T::kDefaultHtmlInfo : workHtml_);

    if (appended) {
        // The number is recorded before the row is written, so it counts as used even if the
        // append fails.
        IdHighWater::Record(T::kUserIdMark, newUserNo_);
        if (!LVModule::AppendTableRow(users, row, TableFileName(MailBoxes::kUsers)))
            TableChangedFlags[MailBoxes::kUsers] = -1;
    } else {
        RewriteShared(MailBoxes::kUsers);
    }
    if (links_.eventSound) links_.eventSound(7);
    // Sent after the save, so that the receivers refresh from the finished state.
    Companions::AllComSend(SlotMailS, {T::kReFlesh});
    // The result is stored before Close, so it is in place when the dialog ends. Deleting reports
    // row 0 instead.
    UserFormResult() = {row, direction_};
    Close(row);
}

// A target outside the table removes nothing, yet the dialog still signals the refresh and closes
// with 0.
void UserForm::Delete() {
    Table& users = UserTables::Users();
    if (targetRow_ >= 1 && targetRow_ <= users.rowCount()) {
        // The ids of deleted users are never handed out again.
        IdHighWater::Record(T::kUserIdMark, UserOpeners::NextIdNumber(users, UserRow::kUserId) - 1);
        // The id is copied first, since the row may be gone once the hook has run.
        const QString id = users.cell(targetRow_, UserRow::kUserId);
        const int before = users.rowCount();
        if (links_.userDelete && !id.isEmpty()) links_.userDelete(id);
        // The hook may have removed the row itself. Removing it again would hit the next user:
        // with 10 rows and target 4, a hook that leaves 9 has moved the old row 5 to 4.
        if (users.rowCount() == before) users.removeRow(targetRow_);
        RewriteShared(MailBoxes::kUsers);
    }
    if (links_.eventSound) links_.eventSound(7);
    Companions::AllComSend(SlotMailS, {T::kReFlesh});
    UserFormResult() = {0, direction_};
    Close(0);
}
