/*
 * Copies the options, the accounts and the sound table into plain fields, takes the user's edits
 * there, and writes them back one page at a time. start fills the four pages, the handlers change
 * fields and set the page's changed mark, apply stores a page, revert fills it again, and finish
 * asks before marked pages are dropped. Until apply runs, the options keep their old values. While
 * filling_ is set only forced marks count, so loading a page is not taken for an edit.
 */
#include "settings/mailchk/mailchk_dialog.h"

#include "foundation/files/base_files.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/wav_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"
#include "maillib/companions/main_options.h"
#include "maillib/headers/list_columns.h"
#include "maillib/rows/row_addresses.h"
#include "settings/mailchk/mailchk_texts.h"
#include "settings/windows/settings_windows.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace MailchkState {
bool Open = false;
// Has the form start takes: closing on page 2 leaves 3, and start(3) shows page 2 again.
int ReopenPage = 0;
}  // namespace MailchkState

namespace {

using SettingsNumbers::RoundedValue;
namespace T = MailchkTexts;

// checkAccounts holds the ids end to end with no separator, so cutting it up relies on this width:
// "00010003" is two accounts.
constexpr int kIdLength = 4;
constexpr int kAcknowledgeEvent = 7;

// A day or minute count of page 2: 16 bits wide.
int Count16(const QString& text) { return int(std::clamp<qint64>(RoundedValue(text), -32768, 32767)); }

// Six significant digits are kept, which hides the float's rounding: 0.1f shows as "0.1", not
// 0.100000001.
QString SizeText(float size) { return QString::number(double(size)); }

}  // namespace

MailchkDialog::MailchkDialog(ProxyOptions& options, Table* accounts, Table* wavList, QString wavPath,
                             SettingsCalls calls, MailchkAvailability available)
    : options_(options),
      accounts_(accounts),
      wavList_(wavList),
      wavPath_(std::move(wavPath)),
      calls_(std::move(calls)),
      available_(available) {
    MailchkState::Open = true;
    petSetEnabled = available_.postPet || available_.pluginFolder;
    speech.enabled = available_.speech;
    timerRunning = true;
}

MailchkDialog::~MailchkDialog() {
    MailchkState::ReopenPage = currentPage + 1;
    MailchkState::Open = false;
}

// An unforced call is ignored during a fill or when the mark already has that state. The fill
// functions force theirs, because filling_ is set while they run.
void MailchkDialog::mark(int page, bool state, bool forced) {
    if (!forced && (filling_ || changed_[page] == state)) return;
    changed_[page] = state;
}

// A tag of 0 gives page -1, which fails the range check and leaves currentPage as it was.
void MailchkDialog::start(int tag) {
    const int page = tag - 1;
    filling_ = true;
    for (int p = 0; p < kPages; ++p) fillPage(p);
    filling_ = false;
    if (page >= 0 && page < kPages) currentPage = page;
}

void MailchkDialog::fillPage(int page) {
    switch (page) {
        case 0: fill0(); break;
        case 1: fill1(); break;
        case 2: fill2(); break;
        case 3: fill3(); break;
        default: break;
    }
}

void MailchkDialog::revert(int page) {
    filling_ = true;
    fillPage(page);
    filling_ = false;
}

// Stores the page first, then has the options saved and plays the sound; a page number outside 0
// to 3 does neither.
void MailchkDialog::apply(int page) {
    switch (page) {
        case 0: apply0(); break;
        case 1: apply1(); break;
        case 2: apply2(); break;
        case 3: apply3(); break;
        default: return;
    }
    if (calls_.optionsSave) calls_.optionsSave();
    calls_.PlayEventSound(kAcknowledgeEvent);
}

// Stops at the first marked page. One yes (6) covers the remaining marked pages too; another
// answer shows that page and keeps the dialog open with its edits.
bool MailchkDialog::finish() {
    for (int p = 0; p < kPages; ++p) {
        if (!changed_[p]) continue;
        if (calls_.MsgYesNo(T::kUnsaved, 2, 2) == 6) break;
        currentPage = p;
        return false;
    }
    timerRunning = false;
    return true;
}

// Page 0.

void MailchkDialog::fill0() {
    mark(0, false, true);
    postAuto.checked = options_.postPetReply != 0;
    mailerDefault.checked = options_.defaultMailerMode != 0;
    mailerWhileRunning.checked = options_.kivoMailerMode != 0;
    mailerWhileRunning.enabled = options_.defaultMailerMode == 0;
    virusScan.checked = options_.virusScan != 0;
    virusScan.enabled = available_.mailScan;
    popUp.checked = options_.popUpMode != 0;
    groupExpand.checked = options_.groupExpand != 0;
    statusView.checked = options_.statusMode != 0;
    autoUser.checked = options_.autoUser != 0;

    // One blank row is there from the start and the first listed account takes it over, so rows is
    // never empty and the standard index below is valid even without a table.
    rows.assign(1, AccountRow{});
    bool firstUsed = false;
    int standard = -1;
    const int tableRows = accounts_ ? accounts_->rowCount() : 0;
    for (int r = 1; r <= tableRows; ++r) {
        if (accounts_->cell(r, AcountRow::kMaster).toInt() != 0) continue;
        if (firstUsed) rows.push_back(AccountRow{});
        firstUsed = true;
        AccountRow& row = rows.back();
        row.caption = LVModule::RowAddressGet(*accounts_, r);
        row.tag = accounts_->cell(r, AcountRow::kAcountId);
        if (standard < 0 && row.tag == options_.standardAccount) standard = int(rows.size()) - 1;
    }
    // No listed account is the standard one: the first row is proposed, and the forced mark leaves
    // the page unapplied so that the choice can be stored.
    if (standard < 0) {
        mark(0, true, true);
        standard = 0;
    }
    AccountRow& chosen = rows[std::size_t(standard)];
    chosen.selected = true;
    chosen.checked = chosen.optionEnabled = chosen.blue = true;
    const QString& polled = options_.checkAccounts;
    // Ids that match no listed row are skipped, so the next apply0, which builds the string from
    // the rows, leaves them out.
    for (qsizetype at = 0; at < polled.size(); at += kIdLength) {
        const QString piece = polled.mid(at, kIdLength);
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const AccountRow& row) { return row.tag == piece; });
        if (it == rows.end()) continue;
        it->checked = it->optionEnabled = it->blue = true;
    }
}

// index counts from 0, and at() throws when it is out of range. The selected row cannot be
// unchecked, since the standard account has to stay among the polled ones.
void MailchkDialog::accountChecked(int index, bool checked) {
    AccountRow& row = rows.at(std::size_t(index));
    if (checked) {
        row.checked = true;
        if (row.optionTag == T::kPass) return;
        row.blue = row.optionEnabled = true;
        mark(0, true);
    } else if (row.selected) {
        calls_.Beep();
        // The tag is set before the check is put back and stays until the message is closed, so a
        // check event arriving meanwhile returns early without marking the page.
        row.optionTag = T::kPass;
        row.checked = true;
        calls_.MsgOk(T::kStandardRowKept, 3);
        row.optionTag.clear();
    } else {
        row.checked = row.blue = row.optionEnabled = false;
        mark(0, true);
    }
}

void MailchkDialog::accountSelected(int index) {
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].selected = int(i) == index;
    mark(0, true);
}

void MailchkDialog::switchClicked(Check& box, bool checked) {
    box.checked = checked;
    mark(0, true);
}

void MailchkDialog::mailerDefaultClicked(bool checked) {
    mailerDefault.checked = checked;
    mailerWhileRunning.enabled = !checked;
    mark(0, true);
}

void MailchkDialog::openServerSet() {
    if (calls_.openServerSet) calls_.openServerSet();
}

void MailchkDialog::openPetSet() {
    // PetSetDialog sets this flag in its constructor and clears it in its destructor, which keeps
    // a second one from being opened here.
    if (SettingsWindows::PetSetFormOpen != 0) {
        calls_.Beep();
        return;
    }
    if (calls_.openPetSet) calls_.openPetSet();
}

// Collects the checked ids in row order and, from the row that is also selected, the standard
// account. The log menu is rebuilt only when the id string differs; the mailer, pop-up and count
// calls run on every apply.
void MailchkDialog::apply0() {
    mark(0, false);
    QString polled;
    bool masterFound = false;
    for (const AccountRow& row : rows) {
        if (!row.checked) continue;
        polled += row.tag;
        if (!row.selected) continue;
        options_.standardAccount = row.tag;
        if (!accounts_) continue;
        const int found = LVBaseModule::FindRowMulti(
            *accounts_, 1, {AcountRow::kAcountId, row.tag, AcountRow::kMaster, QStringLiteral("0000")});
        if (found == 0) continue;
        for (int r = 1; r <= accounts_->rowCount(); ++r) accounts_->setSelected(r, r == found);
        AllDEF::DefaultDomain = accounts_->cell(found, AcountRow::kDomain);
        masterFound = true;
    }
    // Without a usable standard account the page is marked again, yet the remaining options below
    // are still stored.
    if (!masterFound) {
        calls_.MsgOk(T::kNoSendAccount, 3);
        mark(0, true);
    }
    if (polled != options_.checkAccounts) {
        options_.checkAccounts = polled;
        if (calls_.logMenuRebuild) calls_.logMenuRebuild();
    }
    options_.postPetReply = postAuto.checked ? 1 : 0;
    options_.defaultMailerMode = mailerDefault.checked ? 1 : 0;
    options_.kivoMailerMode = mailerWhileRunning.checked ? 1 : 0;
    if (calls_.defaultMailerApply) calls_.defaultMailerApply(options_.defaultMailerMode == 1 || options_.kivoMailerMode == 1);
    options_.popUpMode = popUp.checked ? 1 : 0;
    if (calls_.popUpButtonEnable) calls_.popUpButtonEnable(options_.popUpMode == 1);
    options_.virusScan = virusScan.checked ? 1 : 0;
    options_.groupExpand = groupExpand.checked ? 1 : 0;
    options_.statusMode = statusView.checked ? 1 : 0;
    options_.autoUser = autoUser.checked ? 1 : 0;
    if (calls_.mailBoxCountRefresh) calls_.mailBoxCountRefresh();
}

// Page 1.

void MailchkDialog::fill1() {
    // Stopped while the slider and up-down are filled, so a tick cannot act on a half-filled pair.
    timerRunning = false;
    mark(1, false, true);
    // Two digits: the first for automatic checking, the second for always on. Anything but "0"
    // counts as on, so "10" is automatic without always on and an empty string turns both on.
    automatic = options_.intervalMode.left(1) != QLatin1String("0");
    alwaysOn.checked = options_.intervalMode.mid(1, 1) != QLatin1String("0");
    sliderValue = std::clamp(options_.intervalTime, kIntervalMin, kIntervalMax);
    intervalText = QString::number(options_.intervalTime);
    upDownPosition = sliderValue;
    autoSend.checked = options_.smtpSendMode != 0;
    spamCheck.checked = options_.spamMode != 0;
    partialCheck.checked = options_.splitMode != 0;
    spamSizeText = SizeText(options_.spamSize);
    partialSizeText = SizeText(options_.splitSize);
    follow1();
    timerRunning = true;
}

void MailchkDialog::follow1() {
    alwaysOn.enabled = autoSend.enabled = intervalEnabled = automatic;
    spamSizeEnabled = spamCheck.checked;
    partialSizeEnabled = partialCheck.checked;
}

void MailchkDialog::modeChosen(bool automaticMode) {
    automatic = automaticMode;
    follow1();
    mark(1, true);
}

void MailchkDialog::page1Clicked(Check& box, bool checked) {
    box.checked = checked;
    follow1();
    mark(1, true);
}

void MailchkDialog::sliderMoved(int value) {
    sliderValue = std::clamp(value, kIntervalMin, kIntervalMax);
    intervalText = QString::number(sliderValue);
    mark(1, true);
}

// Moves only the up-down; the slider takes the value at the next running tick. Typing 15 with the
// slider at 10 sets upDownPosition to 15, then timerTick calls sliderMoved(15). Text that rounds
// outside 1 to 60, such as an empty field, changes neither and sets no mark.
void MailchkDialog::intervalTyped(const QString& text) {
    intervalText = text;
    const qint64 value = RoundedValue(text);
    if (value < kIntervalMin || value > kIntervalMax) return;
    upDownPosition = int(value);
    mark(1, true);
}

void MailchkDialog::upDownMoved(int position) {
    upDownPosition = std::clamp(position, kIntervalMin, kIntervalMax);
}

void MailchkDialog::timerTick() {
    if (timerRunning && upDownPosition != sliderValue) sliderMoved(upDownPosition);
}

void MailchkDialog::sizeTyped(QString& field, const QString& text) {
    field = text;
    mark(1, true);
}

void MailchkDialog::openSpamLists() {
    if (calls_.openSpamLists) calls_.openSpamLists();
}

void MailchkDialog::apply1() {
    mark(1, false);
    options_.intervalMode = QLatin1String(automatic ? "1" : "0") + QLatin1String(alwaysOn.checked ? "1" : "0");
    options_.intervalTime = sliderValue;
    options_.smtpSendMode = autoSend.checked ? 1 : 0;
    options_.spamSize = float(SettingsNumbers::NumericValue(spamSizeText));
    options_.spamMode = spamCheck.checked ? 1 : 0;
    options_.splitSize = float(SettingsNumbers::NumericValue(partialSizeText));
    options_.splitMode = partialCheck.checked ? 1 : 0;
    // Called after all the page's options are stored, so that both find the new values.
    if (calls_.dialUpStateChk) calls_.dialUpStateChk();
    if (calls_.intervalTimerSet) calls_.intervalTimerSet(options_.intervalMode, options_.intervalTime, 0);
}

// Page 2.

void MailchkDialog::fill2() {
    mark(2, false, true);
    // Index 0 is a filler so that the rules line up with ruleCheck and dayText, which count from
    // 1.
    const AgeRule* rules[4] = {nullptr, &options_.unreadRule, &options_.packRule, &options_.eraseRule};
    for (int i = 1; i <= 3; ++i) {
        ruleCheck[i].checked = rules[i]->on != 0;
        dayText[i] = QString::number(rules[i]->days);
    }
    dayText[4] = QString::number(options_.unreadMoveMinutes);
    outerMailerDelete.checked = options_.outerMailerDelete == 1;
    packedShown.checked = options_.packedShown;
    unownedChoice = options_.unownedDelete == 1 ? 1 : 0;
    follow2();
}

void MailchkDialog::follow2() {
    for (int i = 1; i <= 3; ++i) rowEnabled[i] = ruleCheck[i].checked;
    // The minutes row applies only when rule 1 is on with zero days: "0" or an empty field enables
    // it, "3" disables it.
    rowEnabled[4] = ruleCheck[1].checked && RoundedValue(dayText[1]) == 0;
    outerMailerDelete.enabled = ruleCheck[1].checked;
    packedShown.enabled = unownedEnabled = ruleCheck[2].checked;
}

void MailchkDialog::ruleClicked(int i, bool checked) {
    ruleCheck[i].checked = checked;
    follow2();
    mark(2, true);
}

void MailchkDialog::dayTyped(int i, const QString& text) {
    dayText[i] = text;
    follow2();
    mark(2, true);
}

void MailchkDialog::page2Clicked(Check& box, bool checked) {
    box.checked = checked;
    mark(2, true);
}

void MailchkDialog::unownedChosen(int choice) {
    unownedChoice = choice;
    mark(2, true);
}

void MailchkDialog::apply2() {
    mark(2, false);
    AgeRule* rules[4] = {nullptr, &options_.unreadRule, &options_.packRule, &options_.eraseRule};
    for (int i = 1; i <= 3; ++i) {
        rules[i]->on = ruleCheck[i].checked ? 1 : 0;
        // A rule that is off keeps its former day count, whatever the field holds. Counts are
        // clamped to 16 bits: "40000" is stored as 32767.
        if (ruleCheck[i].checked) rules[i]->days = Count16(dayText[i]);
    }
    options_.unreadMoveMinutes = Count16(dayText[4]);
    // The same span in days, 1440 minutes to a day: 720 gives 0.5.
    options_.unreadMoveDays = options_.unreadMoveMinutes / 1440.0;
    options_.outerMailerDelete = outerMailerDelete.checked ? 1 : 0;
    options_.packedShown = packedShown.checked;
    options_.unownedDelete = unownedChoice == 0 ? 0 : 1;
}

// Page 3.

void MailchkDialog::fill3() {
    mark(3, false, true);
    speech.checked = options_.dtalk != 0;
    wave.checked = options_.wave != 0;
    wavListEnabled = wave.checked;
    wavLines.clear();
    wavSelected = -1;
    const int tableRows = wavList_ ? wavList_->rowCount() : 0;
    for (int r = 1; r <= tableRows; ++r) {
        WavLine line;
        // Name and file share one text, which wavFilePart and browse split again; the file is not
        // kept in a field of its own.
        line.text = MailBaseModule::TabColumnTextGet(wavList_->cell(r, WavRow::kName),
                                                     wavList_->cell(r, WavRow::kFileName), QString(), 50, 38);
        line.itemData = int(SettingsNumbers::NumericValue(wavList_->cell(r, WavRow::kWavId)));
        line.checked = SettingsNumbers::NumericValue(wavList_->cell(r, WavRow::kMode)) == 1;
        wavLines.push_back(line);
    }
}

void MailchkDialog::soundClicked(Check& box, bool checked) {
    box.checked = checked;
    wavListEnabled = wave.checked;
    mark(3, true);
}

void MailchkDialog::wavLineChecked(int index, bool checked) {
    wavLines.at(std::size_t(index)).checked = checked;
    mark(3, true);
}

QString MailchkDialog::wavFilePart(int index) const {
    QString name, file, rest;
    MailBaseModule::TabColumnTextSplit(wavLines.at(std::size_t(index)).text, name, file, rest);
    return file;
}

void MailchkDialog::listen() {
    if (wavSelected < 0 || wavSelected >= int(wavLines.size())) return;
    const QString file = wavFilePart(wavSelected);
    if (BaseModule::FileExists(file) && calls_.playFile) calls_.playFile(file);
}

void MailchkDialog::browse() {
    if (wavSelected < 0 || wavSelected >= int(wavLines.size())) return;
    QString folder = QFileInfo(wavFilePart(wavSelected)).path();
    if (!BaseModule::FolderExists(folder)) folder = SoundFolder();
    const QString chosen = calls_.chooseWavFile ? calls_.chooseWavFile(folder) : QString();
    // A cancelled dialog returns an empty string and leaves the line unmarked. listen then plays
    // the line's file in either case.
    if (!chosen.isEmpty()) {
        WavLine& line = wavLines[std::size_t(wavSelected)];
        QString name, file, rest;
        MailBaseModule::TabColumnTextSplit(line.text, name, file, rest);
        line.text = MailBaseModule::TabColumnTextGet(name, chosen, QString(), 50, 38);
        mark(3, true);
    }
    listen();
}

void MailchkDialog::apply3() {
    mark(3, false);
    options_.dtalk = speech.checked ? 1 : 0;
    options_.wave = wave.checked ? 1 : 0;
    if (!wavList_) return;
    for (int i = 0; i < int(wavLines.size()); ++i) {
        const WavLine& line = wavLines[std::size_t(i)];
        // An int has no leading zeros, so the id is padded to four digits again for the search: 7
        // becomes "0007". A result of 0 means no such row, and the line is skipped.
        const int row = LVBaseModule::FindRow(*wavList_, WavRow::kWavId,
                                              QStringLiteral("%1").arg(line.itemData, 4, 10, QLatin1Char('0')), 0);
        if (row == 0) continue;
        wavList_->setCell(row, WavRow::kFileName, wavFilePart(i));
        wavList_->setCell(row, WavRow::kMode, QLatin1String(line.checked ? "1" : "0"));
    }
    LVBaseModule::SaveTableFile(*wavList_, wavPath_, 1, -1);
}
