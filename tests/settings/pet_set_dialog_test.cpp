// The desktop-pet settings tell the pet (slot 8, the real pet, with motion
// files of its own) one bit set per 確定; a pet that is off is told only to
// hide.
#include "foundation/files/program_folder.h"
#include "maillib/companions/main_options.h"
#include "settings/pet/pet_set_dialog.h"
#include "settings/windows/settings_windows.h"
#include "store/requests/companion_asks.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/support/pet_motion_file.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The list is held by reference, so it must outlive the returned calls. The notice goes on to the
// real channel with -1 as its last argument, which is the last field of the line the pet receives.
SettingsCalls PetCalls(QStringList& messages) {
    SettingsCalls calls;
    calls.msgOk = [&messages](const QString& text, int) { messages << text; };
    calls.wandrelNotice = [](int mask, double size, int place, int roaming, int flicker, const QString& kind) {
        TreeModule::WandrelNotice(mask, size, place, roaming, flicker, kind, -1);
    };
    return calls;
}

// The steps run in order on one set of options, so a dialog starts from what the previous confirm
// stored. The mask therefore tells what changed in that step: after the pet is on, ticking flicker
// alone sends 128.
TEST(PetSettings, EachConfirmTellsThePetItsBitSet) {
    kivotest::MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    // The bear's files: the pet stays until it is switched off.
    ASSERT_TRUE(kivotest::PetMotionFilesWrite(ProgramFolder(), QStringLiteral("lpf"), {3, 4}));
    // This is a reference to the options shared by the whole process. They are reset here and
    // again at the end, so neither earlier nor later tests see the pet switched on.
    ProxyOptions& options = MainOptions::Current();
    options = ProxyOptions();
    QStringList messages;

    const struct {
        const char* step;
        std::function<void(PetSetDialog&)> edit;
        const char* sent;  // the mask field of the line, or null for none
        int use;
        const char* storedKind;
    } steps[] = {
        {"switched on", [](PetSetDialog& d) { d.useClicked(true); }, " 229", 1, "BEAR"},
        {"flicker only", [](PetSetDialog& d) { d.flicker = true; }, " 128", 1, "BEAR"},
        {"a size of 2.5", [](PetSetDialog& d) { d.sizeTyped(QStringLiteral("25")); }, " 229", 1, "BEAR"},
        {"switched off with a new size", [](PetSetDialog& d) {
             // Switching off sends 256 alone although a size was typed too. The typed 20 is not
             // stored either: the size checked at the end is still 2.5.
             d.useClicked(false);
             d.sizeTyped(QStringLiteral("20"));
         }, " 256", 0, "BEAR"},
        {"another kind while off", [](PetSetDialog& d) { d.kind = QStringLiteral("CAT"); }, nullptr, 0, "BEAR"},
    };
    // Counts the lines the pet should have taken so far; a step that sends nothing leaves it as it
    // is.
    int lines = 0;
    for (const auto& s : steps) {
        PetSetDialog dialog(options, PetCalls(messages), true);
        // The marker is -1 while a dialog exists and 0 once the last one is gone, which is checked
        // after the loop.
        EXPECT_EQ(SettingsWindows::PetSetFormOpen, -1);
        dialog.start();
        s.edit(dialog);
        EXPECT_TRUE(dialog.confirm()) << s.step;
        if (s.sent) {
            ++lines;
            ASSERT_TRUE(main.waitPetTook(lines)) << s.step;
            // Section 1 is the text between the first and second tab. Its leading blank belongs to
            // the field, hence " 229" in the table.
            EXPECT_EQ(main.petTook().last().section(QLatin1Char('\t'), 1, 1), QLatin1String(s.sent)) << s.step;
        } else {
            // A line that must not come cannot be waited for, so the event loop runs for 300 ms to
            // let a stray one arrive before the count is compared.
            EventWait::pumpFor(300);
            EXPECT_EQ(main.petTook().size(), lines) << s.step;
        }
        EXPECT_EQ(options.petUse, s.use) << s.step;
        EXPECT_EQ(options.petKind, QLatin1String(s.storedKind)) << s.step;
    }
    // A start names the pet folder: the program folder without the PostPet client.
    EXPECT_EQ(main.petTook().first(),
              QStringLiteral("Wandrel\t 229\t 1\t 4\t 1\t 0\tBEAR\t%1\t-1").arg(ProgramFolder()));
    // The size factor keeps its fraction on its way to the pet.
    EXPECT_EQ(main.petTook().at(2).section(QLatin1Char('\t'), 2, 2), QStringLiteral(" 2.5"));
    // The 2.5 comes from the typed 25 of the third step and has outlived the two steps with the
    // pet off.
    EXPECT_EQ(options.petSize, 2.5);
    EXPECT_EQ(SettingsWindows::PetSetFormOpen, 0);
    EXPECT_TRUE(messages.isEmpty());
    options = ProxyOptions();
}

// The false handed to the dialog stands for a missing PostPet. CAT is then refused with a message,
// and confirm returns false.
TEST(PetSettings, WithoutPostPetOnlyTheBearMayBeChosen) {
    ProxyOptions options;
    options.petUse = 1;
    QStringList messages;
    int told = 0;
    SettingsCalls calls = PetCalls(messages);
    // Replaces the channel call with a counter, so this test needs no main program and can prove
    // that nothing was sent.
    calls.wandrelNotice = [&told](int, double, int, int, int, const QString&) { ++told; };
    PetSetDialog dialog(options, calls, false);
    dialog.start();
    dialog.kind = QStringLiteral("CAT");
    // A permitted change made together with the refused kind: the flicker mode must stay 0, since
    // a refused confirm stores none of the edits.
    dialog.flicker = true;
    EXPECT_FALSE(dialog.confirm());
    EXPECT_EQ(messages, QStringList{QStringLiteral("PostPetがインストールされていませんので[BEAR]のみ選択可能です。")});
    EXPECT_EQ(options.petKind, QStringLiteral("BEAR"));
    EXPECT_EQ(options.petFlickerMode, 0);
    EXPECT_EQ(told, 0);
}

TEST(PetSettings, TheCornerOptionsFollowBothSwitches) {
    ProxyOptions options;
    options.petUse = 1;
    options.petCursorMode = 2;
    // Empty calls are enough here because the test never confirms.
    PetSetDialog dialog(options, {}, true);
    dialog.start();
    EXPECT_EQ(dialog.corner, 2);
    EXPECT_TRUE(dialog.cornersEnabled);
    dialog.followClicked(true);
    EXPECT_FALSE(dialog.cornersEnabled);
    dialog.useClicked(false);
    // With the pet off, ending the following does not bring the corners back: they need the pet on
    // and the following off.
    dialog.followClicked(false);
    EXPECT_FALSE(dialog.cornersEnabled);
    EXPECT_FALSE(dialog.detailsEnabled);
    // The arrows hold a whole position even when the text has a fraction: 31 puts them at 10, and
    // 2.4 at 2.
    dialog.sizeTyped(QStringLiteral("31"));
    EXPECT_EQ(dialog.upDownPosition, 10);
    dialog.sizeTyped(QStringLiteral("2.4"));
    EXPECT_EQ(dialog.upDownPosition, 2);
}

}  // namespace
