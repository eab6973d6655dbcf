// The action button of the account dialog: register, update, child, delete.
#include "entities/accounts/acount_form.h"
#include "entities/accounts/acount_form_texts.h"
#include "entities/accounts/acount_password.h"
#include "entities/accounts/acount_tree_link.h"
#include "entities/accounts/id_high_water.h"
#include "entities/accounts/standard_account.h"
#include "foundation/channel/qor_module.h"
#include "foundation/files/base_files.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/files/write_cause.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/base_texts.h"
#include "foundation/text/msg_string_text.h"

#include <functional>

namespace {

using QOR_Module::LeadingNumber;
namespace T = AcountFormTexts;

// The key of this table's line in the mark file, as in "acount=12".
const QString kAcountIdMark = QStringLiteral("acount");

// Host, domain and user names lose backslashes, double quotes and the blanks around them.
QString CleanName(const QString& text) { return BaseModule::TrimChars(MsgString::QuoteCharDel(text), 0); }

// Server and account names compare ignoring case, the password exactly; a
// cell is never taken as a pattern here.
bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Rows count from 1, which leaves 0 free to mean that no row passed the test.
int FirstRowWhere(const Table& table, const std::function<bool(int)>& test) {
    for (int row = 1; row <= table.rowCount(); ++row)
        if (test(row)) return row;
    return 0;
}

QString SignFile(const QString& id) { return SignFolder() + T::kSignPrefix + id + T::kSignSuffix; }

// What the lists see of a written row.
QStringList MaskedCells(const Table& table, int row) {
    QStringList cells;
    for (int c = 0; c < AcountRow::kColumns; ++c)
        cells.append(c == AcountRow::kPassword ? T::kPasswordMask : table.cell(row, c));
    return cells;
}

// error, when given, gets the cause and the caller tells it; otherwise the
// save tells it.
bool RewriteAcountFile(const Table& table, int* error = nullptr) {
    // On success the flag returns to 0; on failure it becomes -1 and the table in memory is left
    // as it is, so undoing is the caller's part.
    if (!LVBaseModule::SaveTableFile(table, TableFileName(MailBoxes::kAcounts), 1, -1, error)) {
        TableChangedFlags[MailBoxes::kAcounts] = -1;
        return false;
    }
    TableChangedFlags[MailBoxes::kAcounts] = 0;
    return true;
}

}  // namespace

// The links are optional, and calling an empty std::function throws, hence the tests before each
// call.
bool AcountForm::Refuse(const QString& message, bool withBeep) {
    if (withBeep && links_.beep) links_.beep();
    if (links_.notice) links_.notice(message);
    return false;
}

// Goes from the chosen entry's text to the first item with that text, so of two masters shown
// alike the earlier one's id is returned. An index outside the list gives 0, which stands for no
// master.
int AcountForm::ChosenMasterId() const {
    if (masterIndex < 0 || masterIndex >= int(masterItems.size())) return 0;
    const QString& shown = masterItems[masterIndex].text;
    for (const Item& item : masterItems)
        if (item.text == shown) return LeadingNumber(item.data);
    return 0;
}

// Checks the input, settles whether this is an update or a new row, changes the table in memory,
// then writes the file. Every refusal comes before the first change to the table, and a failed
// write is undone, so the dialog can stay open for another try. The tree, the id mark and the
// caller hear of the row only once it is on disk.
void AcountForm::Register() {
    Table& acounts = Acounts();
    const QString smtp = CleanName(InComb[kCombSmtp].text);
    const QString pop3 = CleanName(InComb[kCombPop3].text);
    const QString domain = CleanName(InComb[kCombDomain].text);
    const QString user = CleanName(InComb[kCombUser].text);
    // The password is kept as typed: any character may belong to it.
    const QString password = InComb[kCombPassword].text;
    // Checked after cleaning, so a server typed as blanks or quotes alone counts as missing. The
    // first empty field is named and ends the save.
    const std::pair<const QString*, const QString*> required[] = {
        {&smtp, &T::kLabelSmtp}, {&pop3, &T::kLabelPop3}, {&user, &T::kLabelUser}, {&password, &T::kLabelPassword}};
    for (const auto& [value, label] : required)
        if (value->isEmpty()) {
            Refuse(T::kNotRegistered.arg(*label), true);
            return;
        }

    const QString smtpPort = PortText[0].text.trimmed();
    const QString pop3Port = PortText[1].text.trimmed();
    for (const QString& port : {smtpPort, pop3Port}) {
        const int number = LeadingNumber(port);
        if (number <= 0 || number > 65535) {
            Refuse(T::kBadPort, false);
            return;
        }
    }

    const bool masterBox = OptionBox[kBoxMaster].checked;
    // User name and domain decide here. A ticked master box with a namesake is refused; an
    // unticked box without one turns the registration into a child, which needs a master below.
    // Unticked with a namesake stays a new account.
    if (workMode_ == kNew) {
        const int namesake = FirstRowWhere(acounts, [&](int row) {
            return SameName(acounts.cell(row, AcountRow::kUserName), user) &&
                   SameName(acounts.cell(row, AcountRow::kDomain), domain);
        });
        if (masterBox && namesake > 0) {
            Refuse(T::kAlreadyRegistered, true);
            return;
        }
        if (!masterBox && namesake == 0) workMode_ = kChild;
    }

    // Without a chosen master the id is 0 and IdText gives "0000", the same cell a master has.
    // Such an account therefore takes the master's branch further down.
    const int chosenMaster = ChosenMasterId();
    const bool asMaster = OptionBox[kBoxMaster].enabled && masterBox;
    const QString masterCell = asMaster ? T::kMasterCell : IdHighWater::IdText(chosenMaster);
    const QString nick = NicText.text.trimmed();
    const QString postPet =
        OptionBox[kBoxPostPet].enabled && OptionBox[kBoxPostPet].checked ? QStringLiteral("P") : QStringLiteral("N");

    if (workMode_ == kChild && chosenMaster == 0) {
        Refuse(T::kNoMaster, true);
        return;
    }
    // The account names itself as its master. Ticked as master, this needs a clear yes, and a
    // missing question link counts as no. Otherwise it is handled as a new account, unless an
    // identical row found below turns it back into an update.
    if (workMode_ == kUpdate && chosenMaster == LeadingNumber(AcountID)) {
        if (asMaster) {
            if (!links_.askYesNo || links_.askYesNo(T::kMasterChange) != 6) return;
        } else {
            workMode_ = kNew;
        }
    }

    const QString loginFlag = OptionBox[kBoxOwnLogin].checked ? QStringLiteral("1") : QStringLiteral("0");
    QString loginName = AcountText.text;
    if (masterBox && loginFlag == QStringLiteral("1") && loginName.isEmpty()) {
        Refuse(T::kNoLoginName, false);
        return;
    }
    // The login name cell is thus filled even when the own-login box is off.
    if (loginName.isEmpty()) loginName = user;

    int identical = 0;
    int bits = 0;
    QString minutes, days;
    // A master stands on its own: its options, minutes and days come from the controls, and a row
    // is identical only when both servers, domain, user name and password agree.
    if (LeadingNumber(masterCell) == 0) {
        identical = FirstRowWhere(acounts, [&](int row) {
            return SameName(acounts.cell(row, AcountRow::kSmtpServer), smtp) &&
                   SameName(acounts.cell(row, AcountRow::kPop3Server), pop3) &&
                   SameName(acounts.cell(row, AcountRow::kDomain), domain) &&
                   SameName(acounts.cell(row, AcountRow::kUserName), user) &&
                   acounts.cell(row, AcountRow::kPassword) == password;
        });
        // Each box is one bit of the setting cell: UIDL and keeping mail on the server give 2 + 16
        // = 18.
        const std::pair<int, int> boxBits[] = {
            {kBoxApop, 1}, {kBoxUidl, 2}, {kBoxHeadersOnly, 4}, {kBoxPbs, 8}, {kBoxKeep, 16}};
        for (const auto& [box, bit] : boxBits)
            if (OptionBox[box].checked) bits |= bit;
        minutes = PBSTime.text;
        days = MailKeepDays.text;
    } else {
        // A child is matched by its master instead of by the servers. Its own option boxes,
        // minutes and days are not read, since it works with the settings of its master.
        identical = FirstRowWhere(acounts, [&](int row) {
            return SameName(acounts.cell(row, AcountRow::kDomain), domain) &&
                   SameName(acounts.cell(row, AcountRow::kUserName), user) &&
                   acounts.cell(row, AcountRow::kPassword) == password &&
                   LeadingNumber(acounts.cell(row, AcountRow::kMaster)) == LeadingNumber(masterCell);
        });
        const int masterRow = FirstRowWhere(acounts, [&](int row) {
            return LeadingNumber(acounts.cell(row, AcountRow::kAcountId)) == LeadingNumber(masterCell);
        });
        bits = LeadingNumber(acounts.cell(masterRow, AcountRow::kSettingInfo));
        const QString masterMinutes = acounts.cell(masterRow, AcountRow::kPbsTime);
        const QString masterDays = acounts.cell(masterRow, AcountRow::kKeepDays);
        // Values out of range fall back to the defaults: 120 minutes becomes 15, 0 days becomes 1.
        // A value in range is copied as the text it is.
        minutes = LeadingNumber(masterMinutes) >= 1 && LeadingNumber(masterMinutes) <= 99 ? masterMinutes
                                                                                           : QStringLiteral("15");
        days = LeadingNumber(masterDays) >= 1 && LeadingNumber(masterDays) <= 30 ? masterDays : QStringLiteral("1");
    }

    int target = 0;
    QString id;
    // An identical row is written over and keeps its id, even when the dialog was opened for a new
    // account.
    if (identical > 0) {
        target = identical;
        id = acounts.cell(target, AcountRow::kAcountId);
        workMode_ = kUpdate;
    } else {
        // An update with the PostPet box ticked leaves the edited row alone and adds another one;
        // its target is set only when the row is added.
        if (OptionBox[kBoxPostPet].enabled && OptionBox[kBoxPostPet].checked && workMode_ == kUpdate)
            workMode_ = kNew;
        else
            target = editedRow_;
        // An update of an account that is gone saves it anew.
        if (workMode_ == kUpdate && target == 0) workMode_ = kNew;
        // For an added row the id stays empty until NextId gives one.
        if (workMode_ == kUpdate) id = acounts.cell(target, AcountRow::kAcountId);
    }
    const bool adding = workMode_ == kNew || workMode_ == kChild;
    // One mailbox at the provider is one account: a second row with its user
    // name and servers (a child left under its master's name) would fetch and
    // send as the first.
    const int sameMailbox = FirstRowWhere(acounts, [&](int row) {
        // An update must skip its own row, which would otherwise match itself; for an added row
        // every existing row counts.
        return (adding || row != target) && SameName(acounts.cell(row, AcountRow::kUserName), user) &&
               SameName(acounts.cell(row, AcountRow::kPop3Server), pop3) &&
               SameName(acounts.cell(row, AcountRow::kSmtpServer), smtp);
    });
    if (sameMailbox > 0) {
        Refuse(T::kSameMailbox, true);
        return;
    }
    // A password that could not be kept protected is not saved at all.
    if (!AcountPassword::CanProtect()) {
        // Empty unless the key is open to others; only then is the command to run added to the
        // message.
        const QString mend = AcountPassword::KeyModeMend();
        const QString why = T::kCannotProtect.arg(AcountPassword::KeyProblem());
        Refuse(mend.isEmpty() ? why : why + QStringLiteral("\r\n") + mend, true);
        return;
    }

    int newId = 0;
    bool firstAccount = false;
    QStringList before;
    if (adding) {
        // Must be read before addRow, after which the count is no longer 0.
        firstAccount = acounts.rowCount() == 0;
        // The number is only computed here and recorded after the write, so a failed save does not
        // use up an id.
        newId = IdHighWater::NextId(kAcountIdMark, highestId_);
        id = IdHighWater::IdText(newId);
        target = acounts.addRow(QString());
    } else {
        // Copied before the row is overwritten, for putting it back if the write fails.
        for (int c = 0; c < AcountRow::kColumns; ++c) before << acounts.cell(target, c);
    }

    // The position in this list is the column number, so the order must match AcountRow's columns
    // from 0 to kKeepDays. A new column before kKeepDays needs its value here at the same place.
    // No options at all are stored as an empty cell, not as "0".
    const QString cells[] = {user,      smtp,       pop3,
                             domain,    password,   smtpPort,
                             pop3Port,  postPet,    masterCell,
                             id,        nick,       mailerText,
                             bits == 0 ? QString() : QString::number(bits),
                             loginFlag, loginName,  minutes,
                             days};
    for (int c = 0; c <= AcountRow::kKeepDays; ++c) acounts.setCell(target, c, cells[c]);

    int error = 0;
    // A new row is appended to the file; a changed one needs the whole file written again. Both
    // hand back the error, so that the failure is told once, by this dialog.
    const bool written = adding
                             ? LVModule::AppendTableRow(acounts, target, TableFileName(MailBoxes::kAcounts), &error)
                             : RewriteAcountFile(acounts, &error);
    if (!written) {
        // The table goes back to what the file holds, and the dialog stays open.
        if (adding) {
            acounts.removeRow(target);
        } else {
            for (int c = 0; c < before.size(); ++c) acounts.setCell(target, c, before[c]);
            // RewriteAcountFile had set -1; with the old cells back there is no change left to
            // save.
            TableChangedFlags[MailBoxes::kAcounts] = 0;
        }
        // The dialog's message says why, and the log keeps it.
        const QString told = WriteCause::Told(T::kSaveFailed, error);
        LogFileFailure(told);
        Refuse(told, true);
        return;
    }
    AcountTree::Link().AcountRowReflect(target, MaskedCells(acounts, target));
    if (adding) {
        IdHighWater::Record(kAcountIdMark, newId);
        if (firstAccount) StandardAccount::AdoptFirst(id);
    }
    if (links_.eventSound) links_.eventSound(7);
    Close(target);
}

// Removes the account and, for a master, its children, first from memory and then from the file in
// one go. An id without a value above 0, or one no row has, closes the dialog with 0, as a cancel
// does.
void AcountForm::Delete() {
    Table& acounts = Acounts();
    const int id = LeadingNumber(AcountID);
    const int row = id > 0 ? FirstRowWhere(acounts, [&](int r) {
        return LeadingNumber(acounts.cell(r, AcountRow::kAcountId)) == id;
    })
                           : 0;
    if (row == 0) {
        Close(0);
        return;
    }
    // The ids of the deleted rows are never handed out again.
    IdHighWater::Record(kAcountIdMark, highestId_);
    // Read before removeRow, since the tree and the sign file still need the id afterwards.
    const QString idText = acounts.cell(row, AcountRow::kAcountId);
    acounts.removeRow(row);
    AcountTree::Link().AcountNodeRemove(idText);
    BaseModule::FileDeleteSilent(SignFile(idText));
    if (OptionBox[kBoxMaster].checked) {
        // Each removal can shift the rows behind it, so the search starts again at row 1: with
        // children in rows 3 and 4, the second is found in row 3. The id is above 0 here, so other
        // masters, whose cell is 0, never match.
        for (;;) {
            const int child = FirstRowWhere(
                acounts, [&](int r) { return LeadingNumber(acounts.cell(r, AcountRow::kMaster)) == id; });
            if (child == 0) break;
            const QString childId = acounts.cell(child, AcountRow::kAcountId);
            BaseModule::FileDeleteSilent(SignFile(childId));
            acounts.removeRow(child);
            AcountTree::Link().AcountNodeRemove(childId);
        }
    }
    // One write covers the account and its children. No error pointer is passed, so the save
    // itself tells of a failure.
    RewriteAcountFile(acounts);
    if (links_.eventSound) links_.eventSound(7);
    Close(row);
}
