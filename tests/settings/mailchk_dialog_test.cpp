/*
 * Tests the rules of the mail-check settings dialog without a window. The dialog is lent options,
 * tables and callbacks that write beeps, messages, sounds and timer settings into a record. The
 * tests open it on a page, edit it through the calls a window would make, then apply, revert or
 * finish and compare the options and the record. The tag given to start counts pages from 1, while
 * apply, changed and revert count them from 0.
 */
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/item_form.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/wav_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/text/mail_address.h"
#include "maillib/companions/main_options.h"
#include "settings/mailchk/mailchk_dialog.h"
#include "settings/mailchk/mailchk_texts.h"
#include "tests/support/temp_program_folder.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What the dialog asked of the outside world; answer is what the yes/no question gives back, and a
// test may change it between two calls.
struct MailchkRecord {
    QStringList messages;
    int beeps = 0;
    QList<int> sounds;
    QList<bool> mailerOwn;
    int questions = 0;
    int answer = 7;
    QStringList timerSets;
};

// The callbacks keep a reference to the record, so it has to outlive the dialog built with them.
SettingsCalls MailchkRecordingCalls(MailchkRecord& record) {
    SettingsCalls calls;
    calls.beep = [&record] { ++record.beeps; };
    calls.msgOk = [&record](const QString& text, int) { record.messages << text; };
    calls.msgYesNo = [&record](const QString&, int, int) {
        ++record.questions;
        return record.answer;
    };
    calls.playEventSound = [&record](int event) { record.sounds << event; };
    calls.defaultMailerApply = [&record](bool own) { record.mailerOwn << own; };
    calls.intervalTimerSet = [&record](const QString& mode, int minutes, int waitFirst) {
        record.timerSets << QStringLiteral("%1 %2 %3").arg(mode).arg(minutes).arg(waitFirst);
    };
    return calls;
}

// An account row: user, domain, master id ("0000" for a master), own id.
void AddMailchkAccount(Table& table, const QString& user, const QString& domain, const QString& master,
                       const QString& id) {
    const int row = table.addRow(user);
    table.setCell(row, AcountRow::kDomain, domain);
    table.setCell(row, AcountRow::kMaster, master);
    table.setCell(row, AcountRow::kAcountId, id);
}

class MailchkDialogTest : public ::testing::Test {
protected:
    void SetUp() override { AllDEF::SetTableColumns(TableKinds::kAcount, accounts); }

    std::unique_ptr<MailchkDialog> open(int tag = 1) {
        auto dialog = std::make_unique<MailchkDialog>(options, &accounts, nullptr, QString(),
                                                      MailchkRecordingCalls(record), MailchkAvailability{});
        dialog->start(tag);
        return dialog;
    }

    ProxyOptions options;
    Table accounts;
    MailchkRecord record;
};

// One start of the account page: the stored standard and polled ids, what the page shows for them,
// and what an apply leaves. standardRow counts from 0.
struct AccountPageCase {
    const char* name;
    bool withAccounts;
    QString standard;
    QString polled;
    QStringList shownTags;
    QList<bool> shownChecked;
    int standardRow;
    bool startsChanged;
    QString appliedPolled;
    QString appliedStandard;
    bool refused;
};

class MailchkAccountPage : public MailchkDialogTest, public ::testing::WithParamInterface<AccountPageCase> {};

TEST_P(MailchkAccountPage, ShowsMastersAndAppliesTheCheckedOnes) {
    const AccountPageCase& c = GetParam();
    if (c.withAccounts) {
        AddMailchkAccount(accounts, QStringLiteral("taro"), QStringLiteral("a.example"), QStringLiteral("0000"),
                          QStringLiteral("0001"));
        // Its master id is 0001 rather than 0000, so this account must get no row on the page.
        AddMailchkAccount(accounts, QStringLiteral("child"), QStringLiteral("a.example"), QStringLiteral("0001"),
                          QStringLiteral("0002"));
        AddMailchkAccount(accounts, QStringLiteral("hana"), QString(), QStringLiteral("0000"),
                          QStringLiteral("0003"));
    }
    options.standardAccount = c.standard;
    options.checkAccounts = c.polled;
    auto dialog = open();

    QStringList tags;
    QList<bool> checked;
    for (const auto& row : dialog->rows) {
        tags << row.tag;
        checked << row.checked;
        EXPECT_EQ(row.optionEnabled, row.checked) << row.tag.toStdString();
        EXPECT_EQ(row.blue, row.checked) << row.tag.toStdString();
    }
    EXPECT_EQ(tags, c.shownTags);
    EXPECT_EQ(checked, c.shownChecked);
    EXPECT_TRUE(dialog->rows[std::size_t(c.standardRow)].selected);
    EXPECT_EQ(dialog->changed(0), c.startsChanged);

    dialog->apply(0);
    EXPECT_EQ(options.checkAccounts, c.appliedPolled);
    EXPECT_EQ(options.standardAccount, c.appliedStandard);
    EXPECT_EQ(record.messages.contains(MailchkTexts::kNoSendAccount), c.refused);
    // A refused page stays marked as changed, though the apply has already written the options.
    EXPECT_EQ(dialog->changed(0), c.refused);
    EXPECT_EQ(record.sounds, QList<int>{7});
}

const QStringList kMasterTags{QStringLiteral("0001"), QStringLiteral("0003")};

// Polled ids are joined without a separator, four characters each: 00010003 is 0001 and 0003. In
// the second case the standard is the child 0002, so row 0 takes over, is checked too, and the
// page starts as changed. In the third, 0009 matches no account; the page starts unchanged and the
// apply writes just 0001. Without accounts there is a single checked row with an empty tag, and
// the apply empties both options and gives the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, MailchkAccountPage,
    ::testing::Values(
        AccountPageCase{"MastersOnly", true, QStringLiteral("0003"), QStringLiteral("00010003"), kMasterTags,
                        {true, true}, 1, false, QStringLiteral("00010003"), QStringLiteral("0003"), false},
        AccountPageCase{"ChildAsStandardFallsToRowOne", true, QStringLiteral("0002"), QStringLiteral("0003"),
                        kMasterTags, {true, true}, 0, true, QStringLiteral("00010003"), QStringLiteral("0001"),
                        false},
        AccountPageCase{"VanishedPolledIdDropped", true, QStringLiteral("0001"), QStringLiteral("00010009"),
                        kMasterTags, {true, false}, 0, false, QStringLiteral("0001"), QStringLiteral("0001"), false},
        AccountPageCase{"NoMaster", false, QStringLiteral("0001"), QStringLiteral("0001"), {QString()}, {true}, 0,
                        true, QString(), QString(), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MailchkDialogTest, StandardRowMakesTheDomainAndCannotBeUnchecked) {
    AddMailchkAccount(accounts, QStringLiteral("taro"), QStringLiteral("a.example"), QStringLiteral("0000"),
                      QStringLiteral("0001"));
    AddMailchkAccount(accounts, QStringLiteral("hana"), QStringLiteral("b.example"), QStringLiteral("0000"),
                      QStringLiteral("0003"));
    options.standardAccount = QStringLiteral("0001");
    options.checkAccounts = QStringLiteral("00010003");
    auto dialog = open();
    EXPECT_EQ(dialog->rows[1].caption, QStringLiteral("hana@b.example"));

    // Row 0 holds the standard account 0001, so unchecking it is turned down with a beep and a
    // message, and the page stays unchanged.
    dialog->accountChecked(0, false);
    EXPECT_EQ(record.beeps, 1);
    EXPECT_EQ(record.messages, QStringList{MailchkTexts::kStandardRowKept});
    EXPECT_TRUE(dialog->rows[0].checked);
    EXPECT_TRUE(dialog->rows[0].optionTag.isEmpty());
    EXPECT_FALSE(dialog->changed(0));

    // Once row 1 is the standard, row 0 can be unchecked; the order of these two calls matters.
    dialog->accountSelected(1);
    dialog->accountChecked(0, false);
    EXPECT_FALSE(dialog->rows[0].optionEnabled);
    EXPECT_TRUE(dialog->changed(0));
    dialog->apply(0);
    EXPECT_EQ(options.checkAccounts, QStringLiteral("0003"));
    EXPECT_EQ(options.standardAccount, QStringLiteral("0003"));
    // The apply also hands on the new standard: its domain becomes the default domain and its
    // table row is selected, table row 2 being rows[1] here.
    EXPECT_EQ(AllDEF::DefaultDomain, QStringLiteral("b.example"));
    EXPECT_TRUE(accounts.isSelected(2));
    EXPECT_FALSE(dialog->changed(0));
}

TEST_F(MailchkDialogTest, DefaultMailerFollowsEitherSwitch) {
    options.defaultMailerMode = 0;
    options.kivoMailerMode = 0;
    auto dialog = open();
    EXPECT_TRUE(dialog->mailerWhileRunning.enabled);
    dialog->mailerDefaultClicked(true);
    EXPECT_FALSE(dialog->mailerWhileRunning.enabled);
    // Both applies report the choice, so switching on and then off gives true, then false.
    dialog->apply(0);
    dialog->mailerDefaultClicked(false);
    dialog->apply(0);
    EXPECT_EQ(record.mailerOwn, (QList<bool>{true, false}));
}

TEST_F(MailchkDialogTest, IntervalTextOutsideTheSliderKeepsTheSlidersValue) {
    options.intervalMode = QStringLiteral("10");
    options.intervalTime = 15;
    auto dialog = open(2);
    EXPECT_EQ(dialog->currentPage, 1);
    EXPECT_TRUE(dialog->intervalEnabled);

    // 70 is beyond the slider, so the tick leaves it at 15 and the page unmarked.
    dialog->intervalTyped(QStringLiteral("70"));
    dialog->timerTick();
    EXPECT_EQ(dialog->sliderValue, 15);
    EXPECT_FALSE(dialog->changed(1));

    // Here no tick comes between, so the apply itself has to judge the typed text. It still stores
    // 15 and sets the timer to mode 10, 15 minutes.
    dialog->intervalTyped(QStringLiteral("70"));
    dialog->apply(1);
    EXPECT_EQ(options.intervalTime, 15);
    EXPECT_EQ(record.timerSets, QStringList{QStringLiteral("10 15 0")});

    // The arrows move the slider at the next tick, which rewrites the text.
    dialog->upDownMoved(20);
    EXPECT_EQ(dialog->sliderValue, 15);
    dialog->timerTick();
    EXPECT_EQ(dialog->sliderValue, 20);
    EXPECT_EQ(dialog->intervalText, QStringLiteral("20"));
    EXPECT_TRUE(dialog->changed(1));

    dialog->intervalTyped(QStringLiteral("45"));
    // The revert goes back to the applied 15, past both the typed 45 and the slider's unapplied
    // 20.
    dialog->revert(1);
    EXPECT_EQ(dialog->intervalText, QStringLiteral("15"));
    EXPECT_FALSE(dialog->changed(1));
}

TEST_F(MailchkDialogTest, ManualModeDisablesTheScheduleButKeepsItsValues) {
    options.intervalMode = QStringLiteral("11");
    options.smtpSendMode = 1;
    auto dialog = open(2);
    // Manual mode changes the first character of the mode alone, so 11 becomes 01 on apply; the
    // disabled controls keep their values, and the send mode stays 1.
    dialog->modeChosen(false);
    EXPECT_FALSE(dialog->alwaysOn.enabled);
    EXPECT_FALSE(dialog->autoSend.enabled);
    EXPECT_FALSE(dialog->intervalEnabled);
    // A size that is no number is stored as 0.
    dialog->spamSizeText = QStringLiteral("abc");
    dialog->apply(1);
    EXPECT_EQ(options.intervalMode, QStringLiteral("01"));
    EXPECT_EQ(options.smtpSendMode, 1);
    EXPECT_EQ(options.spamSize, 0.0f);
}

TEST_F(MailchkDialogTest, HousekeepingRuleOffKeepsItsDays) {
    // A rule is a switch and a number of days: {1, 30} is on with 30 days, and its text form puts
    // the switch before the days.
    options.unreadRule = {1, 0};
    options.packRule = {1, 30};
    auto dialog = open(3);
    EXPECT_TRUE(dialog->rowEnabled[4]);
    // Row 4 depends on rule 1: it is enabled while that rule is on with 0 days, and typing 5 days
    // disables it.
    dialog->dayTyped(1, QStringLiteral("5"));
    EXPECT_FALSE(dialog->rowEnabled[4]);
    dialog->ruleClicked(1, false);
    EXPECT_FALSE(dialog->rowEnabled[1]);
    EXPECT_FALSE(dialog->outerMailerDelete.enabled);

    dialog->ruleClicked(2, false);
    EXPECT_FALSE(dialog->packedShown.enabled);
    EXPECT_FALSE(dialog->unownedEnabled);
    // 99 is typed while the rule is off, so the apply stores the switch and keeps the 30 days:
    // 030. The 5 typed before rule 1 was switched off is passed over likewise, giving 00, and
    // 40000 minutes are cut to 32767.
    dialog->dayTyped(2, QStringLiteral("99"));
    dialog->dayTyped(4, QStringLiteral("40000"));
    dialog->apply(2);
    EXPECT_EQ(AgeRules::Format(options.packRule), QStringLiteral("030"));
    EXPECT_EQ(AgeRules::Format(options.unreadRule), QStringLiteral("00"));
    EXPECT_EQ(options.unreadMoveMinutes, 32767);

    // The typed 99 was still in the field, so switching the rule on again brings it in: 199.
    dialog->ruleClicked(2, true);
    dialog->apply(2);
    EXPECT_EQ(AgeRules::Format(options.packRule), QStringLiteral("199"));
}

TEST_F(MailchkDialogTest, ClosingAsksForEachUnappliedPageUntilOneIsKept) {
    AddMailchkAccount(accounts, QStringLiteral("taro"), QString(), QStringLiteral("0000"), QStringLiteral("0001"));
    auto dialog = open(4);
    // This edit marks the sound page; the view then moves to page 0, so finish has to find the
    // page by its mark and turn back to page 3.
    dialog->soundClicked(dialog->wave, false);
    record.answer = 7;
    dialog->currentPage = 0;
    EXPECT_FALSE(dialog->finish());
    EXPECT_EQ(record.questions, 1);
    EXPECT_EQ(dialog->currentPage, 3);
    record.answer = 6;
    EXPECT_TRUE(dialog->finish());
    dialog.reset();
    // The last page is remembered as a tag for the next start, page 3 giving 4.
    EXPECT_EQ(MailchkState::ReopenPage, 4);
    EXPECT_FALSE(MailchkState::Open);
}

TEST(MailchkSoundPage, FirstStartTableChangesOneCellOnApply) {
    kivotest::TempProgramFolder folder;
    ItemForm data;
    // On a first start there is no sound list yet, so Form_Load has to make the 31 rows, in memory
    // and in the file.
    data.Form_Load();
    ASSERT_EQ(data.WavList.rowCount(), 31);
    Table before;
    AllDEF::SetTableColumns(TableKinds::kWav, before);
    LVBaseModule::LoadTableFile(before, WavInfoFileName(), 0, 0);
    ASSERT_EQ(before.rowCount(), 31);

    ProxyOptions options;
    MailchkRecord record;
    MailchkDialog dialog(options, nullptr, &data.WavList, WavInfoFileName(), MailchkRecordingCalls(record), {});
    dialog.start(4);
    ASSERT_EQ(dialog.wavLines.size(), 31u);
    EXPECT_EQ(dialog.wavLines[6].itemData, 7);
    EXPECT_TRUE(dialog.wavLines[6].checked);
    EXPECT_FALSE(dialog.wavLines[30].checked);
    dialog.wavLineChecked(0, false);
    dialog.apply(3);

    Table after;
    AllDEF::SetTableColumns(TableKinds::kWav, after);
    LVBaseModule::LoadTableFile(after, WavInfoFileName(), 0, 0);
    ASSERT_EQ(after.rowCount(), 31);
    // Every cell of the 31 rows is compared, so the apply may touch nothing but row 1, column 3,
    // which turns to 0.
    QStringList differences;
    for (int row = 1; row <= 31; ++row)
        for (int column = 0; column < WavRow::kColumns; ++column)
            if (before.cell(row, column) != after.cell(row, column))
                differences << QStringLiteral("%1:%2=%3").arg(row).arg(column).arg(after.cell(row, column));
    EXPECT_EQ(differences, QStringList{QStringLiteral("1:3=0")});
}

TEST(MailchkSoundPage, ListeningPlaysAnUncheckedLineAndBrowsingStartsInTheSoundFolder) {
    kivotest::TempProgramFolder folder;
    Table wavs;
    AllDEF::SetTableColumns(TableKinds::kWav, wavs);
    const QString wav = folder.file(QStringLiteral("mine.wav"));
    QFile file(wav);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const int row = wavs.addRow(QStringLiteral("メール受信"));
    wavs.setCell(row, WavRow::kFileName, wav);
    wavs.setCell(row, WavRow::kWavId, QStringLiteral("0006"));
    // Mode 0 leaves the line unchecked; listening must play it all the same.
    wavs.setCell(row, WavRow::kMode, QStringLiteral("0"));
    const int gone = wavs.addRow(QStringLiteral("了解"));
    // The folder of this path is not made, so browsing cannot start there and falls back to the
    // sound folder.
    wavs.setCell(gone, WavRow::kFileName, folder.file(QStringLiteral("gone/x.wav")));
    wavs.setCell(gone, WavRow::kWavId, QStringLiteral("0007"));

    ProxyOptions options;
    MailchkRecord record;
    QStringList played, browsedFrom;
    SettingsCalls calls = MailchkRecordingCalls(record);
    calls.playFile = [&played](const QString& path) { played << path; };
    calls.chooseWavFile = [&browsedFrom](const QString& start) {
        browsedFrom << start;
        // An empty path means nothing was chosen: no sound is played and the page stays unmarked.
        return QString();
    };
    MailchkDialog dialog(options, nullptr, &wavs, folder.file(QStringLiteral("wavinfo.ini")), calls, {});
    dialog.start(4);
    dialog.listen();
    EXPECT_TRUE(played.isEmpty());
    dialog.wavSelected = 0;
    dialog.listen();
    EXPECT_EQ(played, QStringList{wav});
    dialog.wavSelected = 1;
    dialog.browse();
    EXPECT_EQ(browsedFrom, QStringList{SoundFolder()});
    EXPECT_EQ(played.size(), 1);
    EXPECT_FALSE(dialog.changed(3));
}

}  // namespace
