// The HTML-conversion preferences: definitions to controls and back, the
// character picker and its pre-selection, and the dialog's life.
#include "settings/html_pref/html_pref.h"
#include "settings/ui/form_pref.h"
#include "settings/ui/html_chk_data_form.h"

#include "settings/windows/settings_windows.h"
#include "tests/support/modal_driver.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace HtmlPrefModule;

const QString kPrefDefault = QStringLiteral("ACEGHJklmqrs123+MNOQSU+WYLACEGHJdf745698+011110");

TEST(HtmlPrefText, DefinitionsComeBackFromTheControls) {
    struct Case {
        const char* definition;
        const char* rebuilt;
    } cases[] = {
        {"", "ACEGHJklmqrs123+MNOQSU+WYLACEGHJdf745698+011110"},
        {"ACEGHJklmqrs123+MNOQSU+WYLACEGHJdf745698+011110", "ACEGHJklmqrs123+MNOQSU+WYLACEGHJdf745698+011110"},
        // The first part keeps 20 codes, the second 15.
        {"ABCDEFGHIJKLMNOPQRSTUV+abcdefghijklmnopq+W+101005", "ABCDEFGHIJKLMNOPQRST+abcdefghijklmno+W+10105"},
        {"+++", "+++00000"},
        {"+++1011 25", "+++101125"},
        // Missing closing "+": the part is empty, switches off, count 0.
        {"ABC+DE", "ABC+++00000"},
        {"AB+C+D", "AB+C++00000"},
        // A hand-edited code outside the table stays where it was; the count
        // comes back as a number.
        {"A#y+.+9+0001003", "A#y+.+9+00013"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HtmlPrefBuild(HtmlPrefLoad(QString::fromUtf8(c.definition))), QString::fromUtf8(c.rebuilt))
            << c.definition;
}

TEST(HtmlPrefText, SlotsShowTheirMarkAndDescription) {
    const HtmlPrefState state = HtmlPrefLoad(QString());
    struct Case {
        int group;
        int slot;
        const char* code;
        const char* mark;
        const char* description;
    } cases[] = {
        {0, 0, "A", "■", "■"},
        {0, 12, "1", "　", "全角スペース"},
        {0, 14, "3", "\t", "タブコード"},
        {1, 2, "O", ".", "."},
        {2, 11, "7", "①", "①,②,③,･･･"},
        {2, 16, "8", "一", "一,二,三,･･･"},
        {2, 15, "9", "ⅰ", "ⅰ,ⅱ,ⅲ,･･･"},
        {1, 6, "", "", ""},
    };
    for (const Case& c : cases) {
        const HtmlPrefSlot& slot = state.groups[size_t(c.group)][size_t(c.slot)];
        EXPECT_EQ(slot.code, QString::fromUtf8(c.code)) << c.group << "/" << c.slot;
        EXPECT_EQ(slot.mark, QString::fromUtf8(c.mark)) << c.group << "/" << c.slot;
        EXPECT_EQ(slot.description, QString::fromUtf8(c.description)) << c.group << "/" << c.slot;
        EXPECT_EQ(slot.checked, c.code[0] != 0);
    }
    EXPECT_EQ(state.switches, (std::array<bool, 4>{false, true, true, true}));
    EXPECT_EQ(state.count, "10");
}

TEST(HtmlPrefText, ThePickerEntriesAndTheirCodes) {
    struct Case {
        int index;
        const char* mark;
        const char* code;
        const char* description;
    } cases[] = {
        {0, "■", "A", "■"},        {25, "[", "Z", "["},           {26, "]", "a", "]"},
        {49, "項", "x", "項"},      {50, "　", "1", "全角スペース"}, {52, "\t", "3", "タブコード"},
        {53, "１", "4", "全角１,２,・・・"}, {54, "1", "5", "半角１,２,・・・"}, {58, "ⅰ", "9", "ⅰ,ⅱ,ⅲ,・・・"},
    };
    for (const Case& c : cases) {
        const HtmlPickerEntry entry = HtmlPickerEntryAt(c.index);
        EXPECT_EQ(entry.mark, QString::fromUtf8(c.mark)) << c.index;
        EXPECT_EQ(entry.code, QString::fromUtf8(c.code)) << c.index;
        EXPECT_EQ(entry.description, QString::fromUtf8(c.description)) << c.index;
        EXPECT_EQ(HtmlPickerIndexOf(entry.mark), c.index) << "the slot's character selects its entry";
    }
    EXPECT_EQ(HtmlPickerIndexOf(kEmptyMark), -1);
}

// A fixture of one open editor; the test's steps run inside its modal loop.
class FormPrefDialog : public ::testing::Test {
protected:
    // Opens the editor on definition, runs steps in it and returns the result.
    QString editWith(const QString& definition, const std::function<void(FormPref&)>& steps) {
        kivotest::OnNextModal([&](QWidget* modal) {
            auto* form = qobject_cast<FormPref*>(modal);
            ASSERT_NE(form, nullptr);
            steps(*form);
        });
        return FormPref::Edit(definition);
    }
    // Answers the picker that the next step opens.
    static void answerPicker(const std::function<void(HtmlChkDataForm&)>& act) {
        kivotest::OnNextModal([act](QWidget* modal) {
            auto* picker = qobject_cast<HtmlChkDataForm*>(modal);
            ASSERT_NE(picker, nullptr);
            act(*picker);
        });
    }
};

TEST_F(FormPrefDialog, ConfirmingTheDefaultUnchangedGivesItBack) {
    bool mailEnabled = true;
    const QString result = editWith(QString(), [&](FormPref& form) {
        mailEnabled = form.Mail_Com->isEnabled();
        form.Exe_Com->click();
    });
    EXPECT_EQ(result, kPrefDefault);
    EXPECT_FALSE(mailEnabled) << "no mail was given";
}

TEST_F(FormPrefDialog, UncheckingEverySlotLeavesThreePlusSigns) {
    const QString result = editWith(kPrefDefault, [&](FormPref& form) {
        for (auto& group : form.checks)
            for (QCheckBox* check : group)
                if (check->isChecked()) check->click();
        form.TextChar->setText(QStringLiteral("07"));
        form.Exe_Com->click();
    });
    EXPECT_EQ(result, "+++011107") << "the count as typed";
}

// Picking ⅰ,ⅱ,ⅲ into an empty slot stores "9"; the picker opened again on
// that slot has the same entry selected.
TEST_F(FormPrefDialog, APickedSeriesIsStoredAndPreselected) {
    int preselected = -1;
    QString shown;
    const QString result = editWith(QStringLiteral("A+B+C+00000"), [&](FormPref& form) {
        answerPicker([](HtmlChkDataForm& picker) {
            picker.select(58);
            picker.ExeCom[0]->click();
        });
        form.checks[2][1]->click();
        shown = form.labels[2][1]->text();
        form.picker->select(0);
        answerPicker([&](HtmlChkDataForm& picker) {
            preselected = picker.selected();
            picker.ExeCom[1]->click();
        });
        form.openPicker(2, 1);
        form.Exe_Com->click();
    });
    EXPECT_EQ(shown, "ⅰ");
    EXPECT_EQ(preselected, 58);
    EXPECT_EQ(result, "A+B+C9+00000");
}

// Checking an empty slot opens the picker; cancelling it leaves the slot
// checked but empty, adding nothing.
TEST_F(FormPrefDialog, ACancelledPickLeavesTheSlotEmpty) {
    bool stillChecked = false;
    const QString result = editWith(QStringLiteral("A+B+C+00000"), [&](FormPref& form) {
        answerPicker([](HtmlChkDataForm& picker) {
            picker.select(3);
            picker.ExeCom[1]->click();
        });
        form.checks[0][4]->click();
        stillChecked = form.checks[0][4]->isChecked();
        form.Exe_Com->click();
    });
    EXPECT_TRUE(stillChecked);
    EXPECT_EQ(result, "A+B+C+00000");
}

TEST_F(FormPrefDialog, CancelAndTheShutDownGiveNothing) {
    struct Case {
        const char* how;
        std::function<void(FormPref&)> close;
    } cases[] = {
        {"ｷｬﾝｾﾙ", [](FormPref& form) { form.Exit_Com->click(); }},
        {"close box", [](FormPref& form) { form.close(); }},
        {"shut-down", [](FormPref&) { SettingsWindows::UnloadLoaded(); }},
    };
    for (const Case& c : cases) {
        qint16 loaded = 0;
        const QString result = editWith(kPrefDefault, [&](FormPref& form) {
            loaded = SettingsWindows::FormPrefLoaded;
            form.CommandPreset->click();
            c.close(form);
        });
        EXPECT_EQ(result, QString()) << c.how;
        EXPECT_EQ(loaded, -1) << c.how;
        EXPECT_EQ(SettingsWindows::FormPrefLoaded, 0) << c.how;
    }
}

}  // namespace
