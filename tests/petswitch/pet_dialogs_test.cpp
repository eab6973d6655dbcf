/*
 * Works the pet dialogs in a test process that is told there is no display: it finds their widgets
 * by object name, clicks the buttons and checks what reaches the form, the settings and the list
 * file. The fixture puts a program file in a temporary folder and writes the settings first,
 * because the forms read them when they load. Lines meant for the main program are collected in
 * the fixture instead of being sent. Only the move dialog runs its own blocking loop, so its
 * clicks are queued on a timer beforehand.
 */
#include "foundation/settings/settings_store.h"
#include "foundation/tables/image_list.h"
#include "foundation/tables/rows/pexo_row.h"
#include "foundation/ui/no_display.h"
#include "petswitch/pet_list.h"
#include "petswitch/pexo_form.h"
#include "petswitch/ui/pet_dialogs.h"
#include "tests/petswitch/pet_test_files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

// GoogleTest builds a new fixture for each test, so the folder and the collected lines start empty
// every time.
class PetDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = dir_.path() + "/pp/";
        pettest::put(root_ + "PostPet20.exe", "program");
        SettingsStore::SaveSetting("Mopsel", "PexoForm", "ペット実行", root_ + "PostPet20.exe");
        // Friend book sharing is stored as 1 and holder sharing as 0, which the sharing dialog
        // shows as one ticked and one unticked box.
        SettingsStore::SaveSetting("Mopsel", "PexoForm", "おともだち帳管理", "1");
        SettingsStore::SaveSetting("Mopsel", "PexoForm", "メールホルダー管理", "0");
        // The silent state outlives the fixture, so the earlier value is kept for TearDown to put
        // back.
        wasSilent_ = NoDisplay::Active();
        NoDisplay::SetActive(true);
    }
    void TearDown() override { NoDisplay::SetActive(wasSilent_); }

    PexoLinks links() {
        PexoLinks l;
        // The lambda holds a pointer to the fixture, so a form using these links must not outlive
        // it. Returning true reports the line as delivered.
        l.sendToMain = [this](const QString& line) {
            sent_ << line;
            return true;
        };
        return l;
    }

    QTemporaryDir dir_;
    QString root_;
    QStringList sent_;
    bool wasSilent_ = false;
    ImageList pictures_;
};

TEST_F(PetDialogs, AnEditedPetWithoutAKindIsStoredAsUma) {
    PexoForm form(links());
    ASSERT_TRUE(form.load());
    form.setRegistered(true);
    // The two calls give row 1 an empty kind and row 2 the kind CAT; the cases below address the
    // pets by these row numbers.
    PexoModule::PetRowSet(form.petList(), "", "Pipi", root_ + "ペットの部屋/Pipi/", 0);
    PexoModule::PetRowSet(form.petList(), "CAT", "Mimi", root_ + "ペットの部屋/Mimi/", 0);
    struct Case {
        int row;
        const char* shownKind;
        const char* typedName;  // null: left as it is
        const char* storedKind;
        bool told;
    } cases[] = {
        {2, "CAT", nullptr, "CAT", false},  // nothing changed: nothing written
        {1, "UMA", nullptr, "UMA", true},   // an empty kind shows UMA, which counts as a change
        {2, "CAT", "Mimiko", "CAT", true},
    };
    // The cases share one form and build on each other: row 2 is first accepted unchanged, then
    // renamed in the last case.
    for (const Case& c : cases) {
        sent_.clear();
        PetEditDialog dialog(form, pictures_);
        dialog.start(c.row);
        auto* kind = dialog.findChild<QComboBox*>("PetKindCombo");
        EXPECT_EQ(kind->currentText(), c.shownKind);
        if (c.typedName) dialog.findChild<QLineEdit*>("PetNameText")->setText(c.typedName);
        dialog.findChild<QPushButton*>("Exe_Com_0")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(form.petList().cell(c.row, PexoRow::kPetKind), c.storedKind);
        EXPECT_EQ(sent_, c.told ? QStringList{"PostPetEdit"} : QStringList()) << c.row;
    }
    // The list is read back from disk into a new table, which shows that the rename reached the
    // file and not just the form's own table.
    Table saved;
    PexoModule::PetListColumns(saved);
    PexoModule::PetListLoad(saved, form.paths().petList);
    ASSERT_EQ(saved.rowCount(), 2);
    EXPECT_EQ(saved.cell(2, PexoRow::kPetName), "Mimiko");
}

TEST_F(PetDialogs, ASharingChangeNotConfirmedPutsTheBoxesBack) {
    PexoForm form(links());
    ASSERT_TRUE(form.load());
    KyouyuuDialog dialog(form);
    auto* friends = dialog.findChild<QCheckBox*>("FriendCheck");
    auto* holders = dialog.findChild<QCheckBox*>("HolderCheck");
    EXPECT_TRUE(friends->isChecked());
    EXPECT_FALSE(holders->isChecked());
    friends->setChecked(false);
    holders->setChecked(true);
    // Without a display the question takes its preselected answer, Cancel.
    dialog.findChild<QPushButton*>("Exe_Com_0")->click();
    // The boxes are back at the stored 1 and 0, so the second click below finds no difference and
    // asks nothing.
    EXPECT_TRUE(friends->isChecked());
    EXPECT_FALSE(holders->isChecked());
    EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";
    EXPECT_EQ(SettingsStore::GetSetting("Mopsel", "PexoForm", "おともだち帳管理"), "1");
    // No change: it closes at once.
    dialog.findChild<QPushButton*>("Exe_Com_0")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PetDialogs, AMoveNeedsAnotherFolderThanPostPetsOwn) {
    IdouDialog dialog;
    // While the dialog runs: 確定 with both holders alike is refused and the
    // dialog stays; a source that is no PostPet settings file is refused;
    // ｷｬﾝｾﾙ ends it.
    bool stayed = false;
    // pStart blocks until the dialog ends, so the clicks are queued first and run once its event
    // loop turns.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.findChild<QPushButton*>("ExeCom_0")->click();
        dialog.findChild<QPushButton*>("FindCom")->click();
        // Read after both refused clicks and before the cancelling one, since the dialog is gone
        // by the time pStart returns.
        stayed = dialog.isVisible();
        dialog.findChild<QPushButton*>("ExeCom_1")->click();
    });
    const MoveChoice choice = dialog.pStart(root_);
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(choice.ok);
    EXPECT_TRUE(choice.friendBook) << "the friend book moves along unless unticked";
    EXPECT_FALSE(choice.holders);
    EXPECT_EQ(choice.settingsFile, QString());
}
