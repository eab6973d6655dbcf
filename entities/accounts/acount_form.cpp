/*
 * Keeps the state and rules of the form that adds, changes or deletes a mail account. The caller
 * sets the inputs first; Start then finds the edited row, picks the captions and has Fill load the
 * lists and fields and arm the idle timer. User input arrives through the click and change
 * methods, which store it and, through ApplyOption, settle what is enabled. ExeClick passes on to
 * Delete or Register by EditMode, and Close records the result and ends the form. Account rows
 * count from 1, with row 0 meaning none.
 */
#include "entities/accounts/acount_form.h"

#include "entities/accounts/acount_form_texts.h"
#include "entities/accounts/acount_password.h"
#include "entities/accounts/id_high_water.h"
#include "foundation/channel/qor_module.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"
#include "foundation/text/wildcard_match.h"
#include "maillib/rows/row_addresses.h"

namespace {

using QOR_Module::LeadingNumber;
namespace T = AcountFormTexts;

// Keeps the order of the table and offers a server shared by several accounts only once.
void AddUnique(QStringList& items, const QString& text) {
    if (!items.contains(text)) items.append(text);
}

// A numeric text within low..high, else the fallback.
QString InRangeOr(const QString& text, int low, int high, const QString& fallback) {
    // The range is checked on the number, but the text itself is returned as it came.
    const int value = LeadingNumber(text);
    return value >= low && value <= high ? text : fallback;
}

// Acounts returns a reference, so a missing table needs an object that outlives the call. Being
// static, this one is shared by all forms.
Table& EmptyAcountTable() {
    static Table table;
    return table;
}

}  // namespace

AcountForm::AcountForm(AcountFormLinks links) : links_(std::move(links)) {
    // These two ports show when the table has no rows and the caller passes no port.
    PortText[0].text = QStringLiteral("25");
    PortText[1].text = QStringLiteral("110");
    PBSTime.text = pbsProperty_;
    MailKeepDays.text = keepProperty_;
}

Table& AcountForm::Acounts() const {
    Table* table = TableList(MailBoxes::kAcounts);
    return table ? *table : EmptyAcountTable();
}

// Changes the property only. The field takes it over in Fill, so a value set after Start does not
// show. "100" is out of range and gives "15".
void AcountForm::setMyPOPbeforeSMTPtime(const QString& minutes) {
    pbsProperty_ = InRangeOr(minutes, 1, 99, QStringLiteral("15"));
}

void AcountForm::setMyMailKeepDays(const QString& days) { keepProperty_ = InRangeOr(days, 1, 30, QStringLiteral("1")); }

// Flag 1 checks the own-login box and opens its field in Fill; an empty name lets the user name
// show there instead.
void AcountForm::MyAcountName(int flag, const QString& name) {
    acountNameFlag_ = flag;
    acountName_ = name;
}

void AcountForm::Start() {
    // While this is set, Disarm does nothing, so the handlers that Fill reuses do not count as
    // user input.
    filling_ = true;
    const Table& acounts = Acounts();
    editedRow_ = AcountID.isEmpty() ? 0 : LVBaseModule::FindRow(acounts, AcountRow::kAcountId, AcountID, 0);
    // A master has 0 in this column; a child has the account ID of its master there.
    editedIsChild_ = editedRow_ > 0 && LeadingNumber(acounts.cell(editedRow_, AcountRow::kMaster)) > 0;
    workMode_ = EditMode;
    const QString bracketed = QStringLiteral("[%1]");
    switch (EditMode) {
    case kNew:
        exeCaption = T::kExeRegister;
        caption = T::kCaptionNew;
        break;
    case kUpdate:
        exeCaption = T::kExeUpdate;
        caption = T::kCaptionUpdate + bracketed.arg(acounts.cell(editedRow_, AcountRow::kUserName));
        break;
    case kChild:
        exeCaption = T::kExeRegister;
        caption = T::kCaptionChild + bracketed.arg(acounts.cell(editedRow_, AcountRow::kUserName));
        break;
    case kDelete:
        exeCaption = T::kExeDelete;
        caption = T::kCaptionDelete + bracketed.arg(acounts.cell(editedRow_, AcountRow::kSmtpServer));
        break;
    default:
        // This early way out must clear the flag too, or Disarm would have no effect from then on.
        filling_ = false;
        return;
    }
    Fill();
    filling_ = false;
    // Told once and after the fill, however many passwords ShownPassword had to blank on the way.
    if (passwordUnopened_ && links_.notice) {
        const QString mend = AcountPassword::KeyModeMend();
        links_.notice(T::kPasswordUnopened.arg(AcountPassword::KeyProblem(), mend.isEmpty() ? T::kReenterPassword : mend));
    }
}

void AcountForm::Fill() {
    const Table& acounts = Acounts();
    // The caller's values go in first; the edited row then fills only the fields still empty.
    InComb[kCombSmtp].text = MySMTPName;
    InComb[kCombPop3].text = MyPOP3Name;
    InComb[kCombDomain].text = MyDomainName;
    InComb[kCombUser].text = MyUserName;

    for (int row = 1; row <= acounts.rowCount(); ++row) {
        const bool master = LeadingNumber(acounts.cell(row, AcountRow::kMaster)) == 0;
        // A child adds no servers to the lists and cannot be picked as a master, since it uses
        // those of its own master.
        if (master) {
            AddUnique(InComb[kCombSmtp].items, acounts.cell(row, AcountRow::kSmtpServer));
            AddUnique(InComb[kCombPop3].items, acounts.cell(row, AcountRow::kPop3Server));
            masterItems.push_back({LVModule::RowAddressGet(acounts, row), acounts.cell(row, AcountRow::kAcountId)});
        }
        AddUnique(InComb[kCombDomain].items, acounts.cell(row, AcountRow::kDomain));
        AddUnique(InComb[kCombUser].items, acounts.cell(row, AcountRow::kUserName));
        if (row == editedRow_) {
            static constexpr int kCells[] = {AcountRow::kSmtpServer, AcountRow::kPop3Server, AcountRow::kDomain,
                                             AcountRow::kUserName, AcountRow::kPassword};
            // kCells is read by combo index, so its order must follow the combos from kCombSmtp to
            // kCombPassword. A child stops before the password, which SelectMaster takes from its
            // master.
            for (int i = kCombSmtp; i <= kCombPassword; ++i) {
                if (i == kCombPassword && !master) break;
                if (InComb[i].text.isEmpty()) InComb[i].text = ShownPassword(i, acounts.cell(row, kCells[i]));
            }
        }
        PortText[0].text = acounts.cell(row, AcountRow::kSmtpPortNo);
        PortText[1].text = acounts.cell(row, AcountRow::kPop3PortNo);
        highestId_ = std::max(highestId_, LeadingNumber(acounts.cell(row, AcountRow::kAcountId)));
    }

    // Editing child 7 of master 3 selects 3, and so does editing account 3 itself. An ID below 1
    // selects no master.
    const int selectId = editedIsChild_ ? LeadingNumber(acounts.cell(editedRow_, AcountRow::kMaster))
                                        : LeadingNumber(AcountID);
    for (int i = 0; i < int(masterItems.size()); ++i) {
        if (LeadingNumber(masterItems[i].data) == selectId && selectId > 0) {
            // Writes the master's password and both servers over what the loop above or the caller
            // put there.
            SelectMaster(i);
            break;
        }
    }

    NicText.text = AcountNicName.isEmpty() ? acounts.cell(editedRow_, AcountRow::kNickName) : AcountNicName;

    AcountText.text = acountName_.isEmpty() ? InComb[kCombUser].text : acountName_;
    OptionBox[kBoxOwnLogin].checked = acountNameFlag_ == 1;
    ApplyOption(kBoxOwnLogin);
    AcountText.enabled = acountNameFlag_ == 1;

    mailerItems.clear();
    if (const Table* mailers = TableList(MailBoxes::kMailers)) {
        const QString wanted =
            MailerNicName.isEmpty() ? acounts.cell(editedRow_, AcountRow::kMailerNickName) : MailerNicName;
        int shown = -1;
        for (int row = 1; row <= mailers->rowCount(); ++row) {
            QString text = mailers->cell(row, MailerRow::kNickName);
            // The converted name is both the one listed and the one compared with the wanted name.
            if (mailers->cell(row, MailerRow::kMailerType) == QStringLiteral("1"))
                text = AllDEF::PetRoomNameGet(text);
            mailerItems.push_back({text, mailers->cell(row, MailerRow::kMailerId)});
            // Each match replaces the one before, so the last matching row is shown; without a
            // match the first mailer is.
            if (AllDEF::TextContainChk(text, wanted)) shown = int(mailerItems.size()) - 1;
        }
        if (shown < 0 && !mailerItems.empty()) shown = 0;
        if (shown >= 0) NicComboClick(shown);
    }

    if (EditMode == kChild || editedIsChild_) {
        // ApplyMasterRule, run further down, sets the other flags again but not this one, so this
        // line is what keeps the box locked for a child.
        OptionBox[kBoxMaster].enabled = false;
        for (int i = kBoxApop; i <= kBoxKeep; ++i) OptionBox[i].enabled = false;
        AcountText.enabled = false;
    }

    if (selectId < 1) {
        OptionBox[kBoxMaster].checked = InComb[kCombUser].text.isEmpty();
        OptionBox[kBoxPostPet].checked = false;
    } else {
        const bool editedMaster = editedRow_ > 0 && !editedIsChild_;
        // When a child is being added, the edited row is its future master, so the mode has to be
        // checked as well as the row.
        OptionBox[kBoxMaster].checked = EditMode != kChild && editedMaster;
        OptionBox[kBoxPostPet].checked =
            acounts.cell(editedRow_, AcountRow::kPostPet) == QStringLiteral("P") && MailType == 1;
    }
    ApplyOption(kBoxMaster);
    ApplyOption(kBoxPostPet);

    // Each option is one bit of ASetUpMode: 10 is 8 + 2 and checks the kBoxPbs and kBoxUidl boxes
    // alone.
    OptionBox[kBoxApop].checked = ASetUpMode & 1;
    OptionBox[kBoxUidl].checked = ASetUpMode & 2;
    OptionBox[kBoxHeadersOnly].checked = ASetUpMode & 4;
    OptionBox[kBoxPbs].checked = ASetUpMode & 8;
    PBSTime.text = pbsProperty_;
    OptionBox[kBoxKeep].checked = ASetUpMode & 16;
    MailKeepDays.text = keepProperty_;
    // The master rule ran before these boxes had their values, so the minutes and days fields are
    // settled only now.
    for (int i : {kBoxApop, kBoxUidl, kBoxHeadersOnly, kBoxPbs, kBoxKeep}) ApplyOption(i);

    // These locks must follow every ApplyOption call above, since the rules would enable some of
    // the fields again.
    if (EditMode == kChild || EditMode == kDelete) {
        for (int i : {kCombSmtp, kCombPop3, kCombPassword}) InComb[i].enabled = false;
        masterEnabled = false;
        PortText[0].enabled = PortText[1].enabled = false;
        OptionBox[kBoxMaster].enabled = false;
    }
    if (EditMode == kDelete) {
        InComb[kCombDomain].enabled = InComb[kCombUser].enabled = false;
        for (int i = kBoxPostPet; i <= kBoxKeep; ++i) OptionBox[i].enabled = false;
        mailerEnabled = NicText.enabled = AcountText.enabled = false;
        // Nothing the delete ignores may look editable.
        PBSTime.enabled = MailKeepDays.enabled = false;
    }

    ticks_ = 0;
    armed_ = true;
    mailComEnabled = !MailID.isEmpty();
    // A port passed in by the caller replaces the one read from the table.
    if (LeadingNumber(SMTPPortNo) > 0) PortText[0].text = SMTPPortNo;
    if (LeadingNumber(POP3PortNo) > 0) PortText[1].text = POP3PortNo;
}

// A child works with its master's servers, password and options, so those fields close and the
// choice of a master opens when the box is unchecked.
void AcountForm::ApplyMasterRule() {
    const bool master = OptionBox[kBoxMaster].checked;
    masterEnabled = !master;
    if (!master) masterTabFirst = true;
    for (int i : {kBoxApop, kBoxUidl, kBoxHeadersOnly, kBoxPbs, kBoxKeep, kBoxOwnLogin}) OptionBox[i].enabled = master;
    for (int i : {kCombSmtp, kCombPop3, kCombPassword}) InComb[i].enabled = master;
    PBSTime.enabled = master && OptionBox[kBoxPbs].checked;
    MailKeepDays.enabled = master && OptionBox[kBoxKeep].checked;
    AcountText.enabled = master && OptionBox[kBoxOwnLogin].checked;
}

// Reads the box's enabled flag, so it gives the right answer only after ApplyMasterRule has set
// that flag.
void AcountForm::ApplyPbsRule() { PBSTime.enabled = OptionBox[kBoxPbs].checked && OptionBox[kBoxPbs].enabled; }

void AcountForm::ApplyKeepRule() {
    MailKeepDays.enabled = OptionBox[kBoxKeep].checked && OptionBox[kBoxKeep].enabled;
}

void AcountForm::ApplyOption(int index) {
    switch (index) {
    case kBoxMaster:
        ApplyMasterRule();
        break;
    case kBoxPostPet:
        // Picks the first mailer only when none is chosen yet, so checking the box never replaces
        // a choice.
        if (OptionBox[kBoxPostPet].checked && mailerText.isEmpty() && !mailerItems.empty()) NicComboClick(0);
        break;
    case kBoxOwnLogin:
        AcountText.enabled = OptionBox[kBoxOwnLogin].checked;
        break;
    case kBoxPbs:
        ApplyPbsRule();
        break;
    case kBoxKeep:
        ApplyKeepRule();
        break;
    default:
        break;
    }
    // Runs for every index, also those without a rule of their own.
    NicText.enabled = true;
}

// An edit ends the idle countdown altogether; none of the handlers arms it again.
void AcountForm::Disarm() {
    if (!filling_) armed_ = false;
}

void AcountForm::InCombChange(int index, const QString& text) {
    if (index < 0 || index >= int(InComb.size())) return;
    InComb[index].text = text;
    Disarm();
}

void AcountForm::OptionClick(int index, bool checked) {
    if (index < 0 || index >= int(OptionBox.size())) return;
    Disarm();
    // Stored before the rule runs, because the rules read the state from the box and not from an
    // argument.
    OptionBox[index].checked = checked;
    ApplyOption(index);
}

void AcountForm::SelectMaster(int index) {
    if (index < 0 || index >= int(masterItems.size())) return;
    masterIndex = index;
    const Table& acounts = Acounts();
    // Found by ID, because masterItems leaves children out: with a master, a child and a master in
    // rows 1 to 3, index 1 is row 3.
    const int row = LVBaseModule::FindRow(acounts, AcountRow::kAcountId,
                                          IdHighWater::IdText(LeadingNumber(masterItems[index].data)), 0);
    // With no such account the fields keep their contents, though masterIndex has already moved.
    if (row == 0) return;
    InComb[kCombPassword].text = ShownPassword(kCombPassword, acounts.cell(row, AcountRow::kPassword));
    InComb[kCombSmtp].text = acounts.cell(row, AcountRow::kSmtpServer);
    InComb[kCombPop3].text = acounts.cell(row, AcountRow::kPop3Server);
}

// Lets the fill loop send each field through one call; everything but the password passes
// unchanged. The flag set here is what makes Start give its notice.
QString AcountForm::ShownPassword(int comb, const QString& cell) {
    if (comb != kCombPassword || !AcountPassword::Unopened(cell)) return cell;
    // Never the protected text: the field stays empty until typed again.
    passwordUnopened_ = true;
    return QString();
}

// The user's own pick, which ends the countdown; Fill calls SelectMaster directly.
void AcountForm::MasterClick(int index) {
    Disarm();
    SelectMaster(index);
}

void AcountForm::NicComboClick(int index) {
    if (index < 0 || index >= int(mailerItems.size())) return;
    Disarm();
    mailerText = mailerItems[index].text;
    // The picture used unless the mailer's row names a kind of its own.
    petImageKey = QStringLiteral("POST");
    if (const Table* mailers = TableList(MailBoxes::kMailers)) {
        const int row = LVBaseModule::FindRow(*mailers, MailerRow::kMailerId, mailerItems[index].data, 0);
        const QString kind = mailers->cell(row, MailerRow::kPetKind);
        if (!kind.isEmpty()) petImageKey = kind;
    }
}

void AcountForm::NicTextChange(const QString& text) {
    NicText.text = text;
    Disarm();
}

void AcountForm::AcountTextChange(const QString& text) { AcountText.text = text; }

void AcountForm::PortChange(int index, const QString& text) {
    if (index == 0 || index == 1) PortText[index].text = text;
}

void AcountForm::PBSTimeChange(const QString& text) {
    const int value = LeadingNumber(text);
    // Brings the value to the nearest limit instead of the default: "0" becomes "1", "150" becomes
    // "99" and "30" stays.
    PBSTime.text = value <= 0 ? QStringLiteral("1") : value > 99 ? QStringLiteral("99") : text;
}

void AcountForm::MailKeepDaysChange(const QString& text) { MailKeepDays.text = text; }

void AcountForm::MailComClick() {
    Disarm();
    if (!MailID.isEmpty() && links_.mailView) links_.mailView(MailID);
}

void AcountForm::CancelClick() { Close(0); }

// Movement only restarts the countdown, whereas an edit ends it.
void AcountForm::MouseMove() {
    if (armed_) ticks_ = 0;
}

void AcountForm::TimerTick() {
    if (!armed_ || closed_) return;
    // Counts first and compares after, so the form closes on tick kIdleTicks + 1 without movement.
    if (++ticks_ > kIdleTicks) {
        armed_ = false;
        CancelClick();
    }
}

// Once closed_ is set, TimerTick and ExeClick do nothing more, so a late tick or a second click
// cannot change the result. Cancelling, by hand or by idling, gives 0.
void AcountForm::Close(int result) {
    armed_ = false;
    closed_ = true;
    result_ = result;
}

void AcountForm::ExeClick() {
    // Comes first, so that the countdown cannot cancel the form while the work runs.
    Disarm();
    if (closed_) return;
    workMode_ = EditMode;
    // An update reaches Register only as long as kUpdate lies between kNew and kChild; any other
    // mode does nothing.
    if (EditMode == kDelete)
        Delete();
    else if (EditMode >= kNew && EditMode <= kChild)
        Register();
}
