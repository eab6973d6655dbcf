// The mail-check window passes its edits to the rules and shows their state.
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "maillib/companions/main_options.h"
#include "settings/ui/mailchk_form.h"
#include "settings/ui/up_down_field.h"

#include <gtest/gtest.h>

namespace {

TEST(MailchkFormWindow, EditsReachTheRulesAndTheButtonsFollowTheMark) {
    ProxyOptions options;
    options.intervalMode = QStringLiteral("10");
    options.intervalTime = 12;
    Table accounts;
    AllDEF::SetTableColumns(TableKinds::kAcount, accounts);
    const int row = accounts.addRow(QStringLiteral("taro"));
    // 0000 marks the account as a master, which it must be to get its row; as the standard account
    // that row starts checked.
    accounts.setCell(row, AcountRow::kMaster, QStringLiteral("0000"));
    accounts.setCell(row, AcountRow::kAcountId, QStringLiteral("0001"));
    options.standardAccount = QStringLiteral("0001");
    QStringList messages;
    SettingsCalls calls;
    calls.msgOk = [&messages](const QString& text, int) { messages << text; };
    MailchkForm form(std::make_unique<MailchkDialog>(options, &accounts, nullptr, QString(), calls,
                                                     MailchkAvailability{}));
    form.start(2);
    EXPECT_EQ(form.SSTab1->currentIndex(), 1);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("メールチェック設定"));
    ASSERT_EQ(form.OutChk.size(), 1u);
    EXPECT_EQ(form.OutChk[0]->text(), QStringLiteral("taro"));
    EXPECT_FALSE(form.Exe_Com[0]->isEnabled());

    // The click unchecks the box, but this is the standard account, so the rules refuse with a
    // message and the window has to check the box again.
    form.OutChk[0]->click();
    EXPECT_TRUE(form.OutChk[0]->isChecked());
    EXPECT_EQ(messages.size(), 1);
    EXPECT_FALSE(form.Exe_Com[0]->isEnabled());

    // 70 is beyond the slider: the slider keeps 12 and the page stays unmarked. Moving the slider,
    // in turn, writes its value into the text at once.
    form.TimeText0->setText(QStringLiteral("70"));
    EXPECT_EQ(form.Slider1->value(), 12);
    EXPECT_FALSE(form.Exe_Com[1]->isEnabled());
    form.Slider1->setValue(30);
    EXPECT_EQ(form.TimeText0->text(), QStringLiteral("30"));
    EXPECT_TRUE(form.Exe_Com[1]->isEnabled());
    // The button applies page 1 and is disabled again, as nothing is left to apply.
    form.Exe_Com[1]->click();
    EXPECT_EQ(options.intervalTime, 30);
    EXPECT_FALSE(form.Exe_Com[1]->isEnabled());

    // The rule's arrows write into the day field, which marks page 2.
    form.TimeUpDown[1]->field->setText(QStringLiteral("0"));
    // Row 4 is enabled while rule 1 has 0 days, so 0 enables its arrows and 3 disables them.
    EXPECT_TRUE(form.TimeUpDown[4]->isEnabled());
    form.TimeUpDown[1]->field->setText(QStringLiteral("3"));
    EXPECT_FALSE(form.TimeUpDown[4]->isEnabled());
    EXPECT_TRUE(form.Exe_Com[2]->isEnabled());
}

}  // namespace
