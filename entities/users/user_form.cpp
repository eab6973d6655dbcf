/*
 * Keeps the state of the user dialog and reacts to its events. Start stores the opener's props,
 * Restart settles the edit mode and target row, and Populate fills the controls from props_ and
 * the shared tables. Handlers mostly change the controls alone, but a new mail direction or an
 * account saved from the button is written into props_ and followed by Restart. A restart
 * therefore drops every edit that never reached props_. An idle counter, armed at the end of
 * Restart, cancels the dialog unless a key or a control is used first.
 */
#include "entities/users/user_form.h"

#include "entities/accounts/acount_form.h"
#include "entities/accounts/id_high_water.h"
#include "entities/addressbook/address_book_rows.h"
#include "entities/users/pet_names.h"
#include "entities/users/user_form_texts.h"
#include "entities/users/user_openers.h"
#include "foundation/channel/qor_module.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"
#include "maillib/rows/row_addresses.h"

namespace {

using QOR_Module::LeadingNumber;
namespace T = UserFormTexts;

// Stands in for a table that is not registered, so the accessors below can return a reference in
// every case and loops over its rows simply do not run.
Table& EmptyUserTable() {
    static Table table;
    return table;
}

Table& Shared(int box) {
    Table* table = TableList(box);
    return table ? *table : EmptyUserTable();
}

const QString kListComma = QStringLiteral(",");

}  // namespace

UserFormResultPair& UserFormResult() {
    static UserFormResultPair pair;
    return pair;
}

namespace UserTables {
Table& Users() { return Shared(MailBoxes::kUsers); }
Table& Addresses() { return Shared(MailBoxes::kAddressBook); }
Table& Mailers() { return Shared(MailBoxes::kMailers); }
Table& Acounts() { return Shared(MailBoxes::kAcounts); }

int BookRowOf(const QString& address) { return AddressBookRows::Find(Addresses(), address); }

// Returns 0 when no row matches. Ids of zero or less are refused up front, so a cell that reads as
// 0 can never be taken for a match.
int MailerRowOfId(int id) {
    const Table& mailers = Mailers();
    if (id <= 0) return 0;
    for (int r = 1; r <= mailers.rowCount(); ++r)
        if (QOR_Module::LeadingNumber(mailers.cell(r, MailerRow::kMailerId)) == id) return r;
    return 0;
}
}  // namespace UserTables

// An index outside the list changes neither the selection nor the text, so callers may pass a link
// that leads nowhere.
void UserForm::Combo::select(int i) {
    if (i < 0 || i >= int(items.size())) return;
    index = i;
    text = items[size_t(i)].text;
}

UserForm::UserForm(UserFormLinks links) : links_(std::move(links)) {
    for (Holder& h : controls_.HolderINFO) h.caption = T::kNoFolder;
}

void UserForm::Start(const Props& props) {
    props_ = props;
    Restart();
}

// A UserNo outside the table is turned into 0: deleting then gives a notice and closes with 0,
// while updating becomes registering. Both corrections are written into props_, so a later restart
// keeps them.
void UserForm::Restart() {
    populating_ = true;
    const Table& users = UserTables::Users();
    if (props_.UserNo <= 0 || props_.UserNo > users.rowCount()) {
        props_.UserNo = 0;
        if (props_.EditMode == kDelete) {
            if (links_.notice) links_.notice(T::kNoListRow);
            populating_ = false;
            Close(0);
            return;
        }
        if (props_.EditMode == kUpdate) props_.EditMode = kNew;
    }
    const QString bracketed = QStringLiteral("[%1]");
    switch (props_.EditMode) {
    case kNew:
        targetRow_ = 0;
        controls_.exeCaption = T::kExeRegister;
        controls_.caption = T::kCaptionNew;
        break;
    case kUpdate:
        targetRow_ = props_.UserNo;
        controls_.exeCaption = T::kExeUpdate;
        controls_.caption = T::kCaptionUpdate + bracketed.arg(users.cell(props_.UserNo, UserRow::kUserName));
        break;
    case kDelete:
        targetRow_ = props_.UserNo;
        controls_.exeCaption = T::kExeDelete;
        controls_.caption = T::kCaptionDelete + bracketed.arg(users.cell(props_.UserNo, UserRow::kUserName));
        break;
    default:
        populating_ = false;
        return;
    }
    workMode_ = props_.EditMode;
    Populate();
    idleSeconds_ = 0;
    // Arming happens while populating_ is still set. Disarm does nothing in that state, so events
    // caused by filling the controls cannot switch the idle counter off.
    armed_ = true;
    populating_ = false;
}

void UserForm::Populate() {
    const Table& users = UserTables::Users();
    // The order is kind and name of side 0, then kind and name of side 1; entries 2 and 3 choose
    // the mail client further down. One filled entry is enough for petMode_, which later decides
    // which address AcountOpen works on.
    petInfo_ = {props_.PetKind[0], props_.PetName[0], props_.PetKind[1], props_.PetName[1]};
    petMode_ = std::any_of(petInfo_.begin(), petInfo_.end(), [](const QString& t) { return !t.isEmpty(); });

    QString offer;
    if (props_.UserNo >= 1) {
        loadedWildcard_[0] = AllDEF::WildCardChk(users.cell(props_.UserNo, UserRow::kUserName)) != 0;
        loadedWildcard_[1] = AllDEF::WildCardChk(users.cell(props_.UserNo, UserRow::kMasterHost)) != 0;
        // The stored addresses go in front of those from the opener. SetAcountCombo skips an
        // address it already has, so the stored form wins over a repeated one.
        offer = LVModule::UserAddressGet(props_.UserNo, 1, -1) + kListComma;
    } else {
        loadedWildcard_ = {false, false};
    }
    offer += props_.AllUserName;
    SetAcountCombo(controls_.AccComb[0], controls_.AliasComb[0], offer, props_.AcountName[0], true);
    // An address offered without a name keeps the nickname the opener knew.
    if (controls_.AliasComb[0].text.isEmpty()) controls_.AliasComb[0].text = props_.NicName[0];

    // These boxes are cleared here because the call for side 1 passes clearFirst as false and runs
    // only for a new user. FillOwnList adds to them afterwards in every mode, so without this a
    // restart would pile up old entries.
    controls_.AccComb[1].clear();
    controls_.AliasComb[1].clear();
    if (props_.EditMode == kNew) SetAcountCombo(controls_.AccComb[1], controls_.AliasComb[1], offer, props_.AcountName[1], false);

    newUserNo_ = IdHighWater::NextId(T::kUserIdMark, UserOpeners::NextIdNumber(users, UserRow::kUserId) - 1);
    FillOwnList();
    FillMasterList();

    // The own pet's name, cut before its parenthesis, is tried first: "Momo(x)" looks for "Momo".
    // An empty name or the unknown-pet text falls back to the opener's mailer nickname.
    QString mailerName = MailModule::PetNameCut(petInfo_[3]);
    if (mailerName.isEmpty() || mailerName == T::kUnknownPetName) mailerName = props_.MailerNicName;
    UserOpeners::MailerComboSet(controls_.MailerCombo, mailerName, petInfo_[2]);

    controls_.MLCheck.checked = props_.MLInfo != 0;
    // For a stored user the mailing-list flag in its row decides what is enabled; only a new user
    // follows the tick box.
    ApplyMailingList(props_.UserNo > 0 ? LeadingNumber(users.cell(props_.UserNo, UserRow::kMailingList)) == 1 : controls_.MLCheck.checked);

    // This only takes permission away, so it must come after ApplyMailingList, which sets the
    // address boxes without regard to delete mode.
    const bool editable = props_.EditMode != kDelete;
    for (Combo* c : {&controls_.AccComb[0], &controls_.AccComb[1], &controls_.AliasComb[0], &controls_.AliasComb[1], &controls_.MailerCombo, &controls_.MasterComb})
        c->enabled = editable && c->enabled;
    for (Holder& h : controls_.HolderINFO) h.enabled = editable && h.enabled;

    const std::array<QString, 3> keys{props_.RecvTreeID, props_.SendTreeID, props_.UserTreeID};
    for (int k = 0; k < 3; ++k) {
        const QString path = links_.folderPath && !keys[size_t(k)].isEmpty()
                                 ? links_.folderPath(k, keys[size_t(k)])
                                 : QString();
        // Tag and caption change together: a key whose path cannot be resolved is dropped, so the
        // caption for no folder never hides a leftover key.
        controls_.HolderINFO[size_t(k)].tag = path.isEmpty() ? QString() : keys[size_t(k)];
        controls_.HolderINFO[size_t(k)].caption = path.isEmpty() ? T::kNoFolder : path;
    }

    workMailId_ = props_.MailID;
    controls_.mailComEnabled = !props_.MailID.isEmpty();
    controls_.mailModeEnabled = !props_.MailID.isEmpty() && props_.EditMode != kDelete;
    // The direction is worked out before the mailing-list test below switches the choice off. A
    // sent mail (Kind 1) of a mailing list thus keeps direction 1 although the user cannot change
    // it. Without a mail, or when deleting, the direction is 0.
    direction_ = controls_.mailModeEnabled ? (props_.Kind == 1 ? 1 : 0) : 0;
    if (controls_.mailModeEnabled) controls_.MailModeOpt = {direction_ == 0, direction_ == 1};
    if (!addressEditing_) controls_.mailModeEnabled = false;

    controls_.DelCheck.checked = props_.DelMode != 0;
    controls_.AutoHTMLCheck.checked = props_.HtmlMode != 0;
    workHtml_ = props_.HTMLInfo;
    UserLookup(direction_, true);
}

// Fills two boxes whose entries point at each other: the data of an address is the index of its
// nickname, and the data of a nickname is the index of its address. Duplicates are found by exact
// text, while the address to select is matched without regard to case. Returns the number of
// address entries.
int UserForm::SetAcountCombo(Combo& addresses, Combo& nicknames, const QString& list, const QString& selectAddress,
                             bool clearFirst) const {
    if (clearFirst) {
        addresses.clear();
        nicknames.clear();
    }
    const bool wildSelect = AllDEF::WildCardChk(selectAddress) != 0;
    const QString wanted = AllDEF::MailAddressGet(selectAddress, 0);
    int remembered = -1;
    QString rest = list;
    while (!rest.isEmpty()) {
        QString element, members;
        rest = AllDEF::AddressListNext(std::move(rest), element, members, kListComma);
        if (element.trimmed().isEmpty()) continue;
        const QString address = AllDEF::MailAddressGet(element, 0);
        if (address.isEmpty()) continue;
        const bool known = std::any_of(addresses.items.begin(), addresses.items.end(),
                                       [&](const Entry& e) { return e.text == address; });
        // This test stands before the loop over names, because one address may be entered twice on
        // purpose. If the list calls it Ann and the address book Annie, empty boxes get the
        // address at 0 and 1, linked to nicknames 0 and 1.
        if (known) continue;
        QStringList names{AllDEF::AddressNameGet(element)};
        // When the address to select is a pattern, the address book is not consulted and only
        // names from the list are used.
        if (!wildSelect) {
            const int bookRow = UserTables::BookRowOf(address);
            const QString bookName = UserTables::Addresses().cell(bookRow, AddressRow::kNickName);
            if (!bookName.isEmpty()) {
                if (names[0].isEmpty()) names[0] = bookName;
                else if (names[0] != bookName) names.append(bookName);
            }
        }
        for (const QString& name : names) {
            const int a = addresses.add(address);
            if (!name.isEmpty()) {
                const int n = nicknames.add(name, a);
                addresses.items[size_t(a)].data = n;
            }
            // The first matching entry is kept, so the name from the list is preferred to the one
            // from the address book.
            if (remembered < 0 && address.compare(wanted, Qt::CaseInsensitive) == 0) remembered = a;
        }
    }
    if (remembered >= 0) {
        addresses.select(remembered);
        nicknames.select(addresses.items[size_t(remembered)].data);
    }
    return int(addresses.items.size());
}

// The opener's own address goes in before the accounts, so its nickname wins when an account has
// the same address. It is formatted and taken apart again to get the bare address and the name by
// the same routines as elsewhere. Addresses that SetAcountCombo has already put in the box are
// skipped too.
void UserForm::FillOwnList() {
    const Table& acounts = UserTables::Acounts();
    const QString display = AllDEF::MailAddressFormat(props_.NicName[1], props_.AcountName[1], -1);
    std::vector<std::pair<QString, QString>> own;  // address, nickname
    own.emplace_back(AllDEF::MailAddressGet(display, 0), AllDEF::AddressNameGet(display));
    for (int r = 1; r <= acounts.rowCount(); ++r)
        own.emplace_back(LVModule::AcountAddressGet(r), acounts.cell(r, AcountRow::kNickName));
    for (const auto& [address, nick] : own) {
        if (address.isEmpty()) continue;
        const bool known = std::any_of(controls_.AccComb[1].items.begin(), controls_.AccComb[1].items.end(),
                                       [&](const Entry& e) { return e.text == address; });
        if (known) continue;
        const int a = controls_.AccComb[1].add(address);
        if (!nick.isEmpty()) controls_.AccComb[1].items[size_t(a)].data = controls_.AliasComb[1].add(nick, a);
    }
    // The texts are set directly instead of through select, so an address or nickname that is not
    // in the list is still shown.
    controls_.AccComb[1].text = props_.AcountName[1];
    controls_.AliasComb[1].text = props_.NicName[1];
}

// Lists each account address once, with the id of its first row, and selects the main account of
// the opener's account. Failing that, the default sender address is selected; if that is not
// listed either, nothing is.
void UserForm::FillMasterList() {
    const Table& acounts = UserTables::Acounts();
    controls_.MasterComb.clear();
    const int own = LVBaseModule::FindRow(acounts, AcountRow::kAcountId, props_.AcountID, 0);
    int b = own > 0 ? LeadingNumber(acounts.cell(own, AcountRow::kMaster)) : 0;
    // A master of 0 marks an account that is itself a main one, so its own id is used. Account 5
    // with master 2 gives 2, and account 2 with master 0 also gives 2.
    if (b == 0 && own > 0) b = LeadingNumber(acounts.cell(own, AcountRow::kAcountId));
    for (int r = 1; r <= acounts.rowCount(); ++r) {
        const QString address = LVModule::AcountAddressGet(r);
        const bool known = std::any_of(controls_.MasterComb.items.begin(), controls_.MasterComb.items.end(),
                                       [&](const Entry& e) { return e.text == address; });
        if (!known) controls_.MasterComb.add(address, LeadingNumber(acounts.cell(r, AcountRow::kAcountId)));
    }
    for (int i = 0; i < int(controls_.MasterComb.items.size()); ++i)
        if (b > 0 && controls_.MasterComb.items[size_t(i)].data == b) {
            controls_.MasterComb.select(i);
            return;
        }
    const QString standard = LVBaseModule::DefaultSenderAddress();
    for (int i = 0; i < int(controls_.MasterComb.items.size()); ++i)
        if (controls_.MasterComb.items[size_t(i)].text == standard) {
            controls_.MasterComb.select(i);
            return;
        }
}

// A mailing list locks the address and nickname boxes, the sent folder and the direction choice,
// but leaves the other two folders alone. The direction choice also needs a mail.
void UserForm::ApplyMailingList(bool on) {
    addressEditing_ = !on;
    controls_.HolderINFO[1].enabled = !on && props_.EditMode != kDelete;
    controls_.mailModeEnabled = !on && !workMailId_.isEmpty() && props_.EditMode != kDelete;
    for (Combo* c : {&controls_.AccComb[0], &controls_.AccComb[1], &controls_.AliasComb[0], &controls_.AliasComb[1]}) c->enabled = !on;
}

// Once cleared, armed_ is set again only by Restart, so a single edit stops the idle closing for
// the rest of that round.
void UserForm::Disarm() {
    if (populating_) return;
    armed_ = false;
}

// Only records the outcome and stops the timers; a result of 0 means cancelled.
void UserForm::Close(int result) {
    armed_ = false;
    controls_.inputTimerOn = false;
    closed_ = true;
    result_ = result;
}

// Moving the mouse restarts the idle count but keeps it running, whereas a key press ends it
// through Disarm.
void UserForm::MouseMove() {
    if (armed_) idleSeconds_ = 0;
}

void UserForm::KeyDown() { Disarm(); }

void UserForm::WaitTimerTick() {
    if (!armed_ || closed_) return;
    // The count is raised before the comparison, so the dialog survives kIdleTicks ticks and
    // closes on the next: a limit of 3 would close it on the fourth.
    if (++idleSeconds_ > kIdleTicks) {
        armed_ = false;
        CancelClick();
    }
}

void UserForm::CancelClick() { Close(0); }

void UserForm::RestComClick() { Restart(); }

void UserForm::MLCheckClick(bool checked) {
    if (populating_) return;
    Disarm();
    controls_.MLCheck.checked = checked;
    ApplyMailingList(checked);
}

void UserForm::DelCheckClick(bool checked) {
    Disarm();
    controls_.DelCheck.checked = checked;
}

void UserForm::AutoHTMLCheckClick(bool checked) {
    Disarm();
    controls_.AutoHTMLCheck.checked = checked;
}

// Turning the direction round makes the correspondent the own side and the reverse, so both halves
// of the four pairs are swapped before the refill. Choosing the current direction again must be
// ignored, as a second swap would undo the first.
void UserForm::MailModeOptClick(int i) {
    if (populating_ || (i != 0 && i != 1) || i == direction_ || !controls_.mailModeEnabled) return;
    for (auto* pair : {&props_.AcountName, &props_.NicName, &props_.PetName, &props_.PetKind}) std::swap((*pair)[0], (*pair)[1]);
    props_.Kind = i;
    Restart();
}

void UserForm::HolderComClick(int k) {
    if (k < 0 || k > 2) return;
    Disarm();
    if (!controls_.HolderINFO[size_t(k)].enabled || !links_.chooseFolder) return;
    // The chooser works on a copy of the key. The holder changes only if the choice is confirmed
    // and the key resolves to a path; otherwise the old folder stays.
    QString key = controls_.HolderINFO[size_t(k)].tag;
    if (!links_.chooseFolder(k, key)) return;
    const QString path = links_.folderPath ? links_.folderPath(k, key) : QString();
    if (path.isEmpty()) return;
    controls_.HolderINFO[size_t(k)].caption = path;
    controls_.HolderINFO[size_t(k)].tag = key;
}

void UserForm::AddressComClick() {
    Disarm();
    const int row = UserTables::BookRowOf(controls_.AccComb[0].text.trimmed());
    // An empty address is refused even if the look-up should return a row.
    if (row == 0 || controls_.AccComb[0].text.trimmed().isEmpty()) {
        if (links_.beep) links_.beep();
        return;
    }
    if (links_.addressDialog) links_.addressDialog(row);
}

void UserForm::MailComClick() {
    Disarm();
    if (!workMailId_.isEmpty() && links_.mailView) links_.mailView(workMailId_);
}

void UserForm::HTMLComClick() {
    Disarm();
    if (!links_.htmlDefinition) return;
    const QString changed = links_.htmlDefinition(workHtml_, workMailId_);
    // An empty answer keeps the present definition. The change lives only in workHtml_, so a
    // restart brings back the one from props_.
    if (!changed.isEmpty()) workHtml_ = changed;
}

void UserForm::AcountComClick() {
    Disarm();
    AcountOpen(true);
}

// Opens the account dialog for the own address when a pet is involved, otherwise for the chosen
// main account, and returns the saved row or 0. Identity comes from the account itself, while
// servers, ports and timing come from its main account, so two rows may be in play.
int UserForm::AcountOpen(bool fromButton) {
    const Table& acounts = UserTables::Acounts();
    const QString address = petMode_ ? controls_.AccComb[1].text.trimmed() : controls_.MasterComb.text;
    const QString user = AllDEF::AddressLocalGet(address);
    const QString domain = AllDEF::AddressDomainGet(address, 0);
    AcountForm form(AcountFormLinks{links_.notice, links_.askYesNo, links_.beep, links_.eventSound,
                                    links_.mailView});
    const int row = LVModule::AcountRowFind(address, 0);
    int masterRow = 0;
    // Finds a main account by id: its master cell must be "0000", so a child account with that id
    // is not accepted.
    const auto masterOf = [&](int id) {
        for (int r = 1; r <= acounts.rowCount(); ++r)
            if (acounts.cell(r, AcountRow::kMaster) == QStringLiteral("0000") &&
                LeadingNumber(acounts.cell(r, AcountRow::kAcountId)) == id)
                return r;
        return 0;
    };
    if (row > 0) {
        form.EditMode = petMode_ ? AcountForm::kChild : AcountForm::kUpdate;
        form.AcountID = acounts.cell(row, AcountRow::kAcountId);
        form.AcountNicName = acounts.cell(row, AcountRow::kNickName);
        form.MyAcountName(LeadingNumber(acounts.cell(row, AcountRow::kAcountUseFlag)),
                          acounts.cell(row, AcountRow::kAcountName));
        const int masterId = LeadingNumber(acounts.cell(row, AcountRow::kMaster));
        // A master id of 0 means the account found is a main one and supplies its own server
        // settings.
        masterRow = masterId != 0 ? masterOf(masterId) : row;
    } else {
        // For an address without an account, the first main account of the same domain, compared
        // without regard to case, serves as the model, and the form opens to add a child to it.
        for (int r = 1; r <= acounts.rowCount() && masterRow == 0; ++r)
            if (acounts.cell(r, AcountRow::kMaster) == QStringLiteral("0000") &&
                acounts.cell(r, AcountRow::kDomain).compare(domain, Qt::CaseInsensitive) == 0)
                masterRow = r;
        form.EditMode = AcountForm::kChild;
        form.AcountID = acounts.cell(masterRow, AcountRow::kAcountId);
        form.AcountNicName = AllDEF::AddressNameGet(controls_.AliasComb[1].text);
        form.MyAcountName(LeadingNumber(acounts.cell(masterRow, AcountRow::kAcountUseFlag)),
                          acounts.cell(masterRow, AcountRow::kAcountName));
    }
    if (masterRow > 0) {
        form.setMyPOPbeforeSMTPtime(acounts.cell(masterRow, AcountRow::kPbsTime));
        form.setMyMailKeepDays(acounts.cell(masterRow, AcountRow::kKeepDays));
        form.ASetUpMode = LeadingNumber(acounts.cell(masterRow, AcountRow::kSettingInfo));
        form.MySMTPName = acounts.cell(masterRow, AcountRow::kSmtpServer);
        form.MyPOP3Name = acounts.cell(masterRow, AcountRow::kPop3Server);
        form.SMTPPortNo = acounts.cell(masterRow, AcountRow::kSmtpPortNo);
        form.POP3PortNo = acounts.cell(masterRow, AcountRow::kPop3PortNo);
    } else {
        // With no main account to copy from, the domain itself is proposed for both servers, and
        // the mode chosen above is replaced by that for a new account.
        form.MySMTPName = form.MyPOP3Name = domain;
        form.EditMode = AcountForm::kNew;
    }
    form.MailType = petMode_ ? 1 : 0;
    form.MailerNicName = controls_.MailerCombo.text;
    form.MailID = workMailId_;
    form.MyUserName = user;
    form.MyDomainName = domain;
    form.Start();
    // Without a dialog link the result is 0 and is treated like a cancel, leaving props_ and the
    // controls as they were.
    const int saved = links_.acountDialog ? links_.acountDialog(form) : 0;
    if (saved <= 0) return 0;
    // From the button, the saved account becomes the own side in props_ and the restart rebuilds
    // the lists with it. Other callers keep what is typed in the boxes: only the enabling is set
    // again, from the stored row, and a user without a row counts as no mailing list.
    if (fromButton) {
        props_.AcountID = acounts.cell(saved, AcountRow::kAcountId);
        props_.AcountName[1] = LVModule::AcountAddressGet(saved);
        props_.NicName[1] = acounts.cell(saved, AcountRow::kNickName);
        props_.MailerNicName = acounts.cell(saved, AcountRow::kMailerNickName);
        Restart();
    } else {
        const Table& users = UserTables::Users();
        ApplyMailingList(targetRow_ > 0 && LeadingNumber(users.cell(targetRow_, UserRow::kMailingList)) == 1);
    }
    return saved;
}
