// The column chooser's window on the station's links: the rows it shows, the
// key column kept checked, and 登録 storing the digits in the mailbox
// window's column choice and hiding the columns of the list in use.
#include "foundation/tables/rows/meiwaku_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/ui/msg_form.h"
#include "foundation/ui/window_routines.h"
#include "settings/columns/out_set_form.h"
#include "tests/support/modal_driver.h"

#include <QCheckBox>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// What the mailbox window lends: its shown list and the stored texts.
class ChooserColumnSource final : public MailListColumnSource {
public:
    ChooserColumnSource() { SetMailListColumnSource(this); }
    ~ChooserColumnSource() override { SetMailListColumnSource(nullptr); }
    Table* shownMailList() override { return &shown; }
    QString visibilityText(int kind) override { return texts.value(kind); }
    QString orderText(int) override { return {}; }
    void setVisibilityText(int kind, const QString& text) override { texts[kind] = text; }
    Table shown;
    QMap<int, QString> texts;
};

TEST(OutSetFormWindow, StoresTheDigitsAndHidesTheColumnsOfTheListInUse) {
    ChooserColumnSource source;
    Table held;
    AllDEF::SetTableColumns(TableKinds::kMeiwaku, held);
    AllDEF::SetTableColumns(TableKinds::kMeiwaku, source.shown);
    RegisterTable(MailBoxes::kSpam, &held);
    source.texts[16] = QStringLiteral("11111");
    OutSetForm form(OutSetForm::StationLinks());
    // Started as every opener starts it: its hidden start button, the kind in its tag.
    ASSERT_TRUE(AllDEF::StartComExec(&form, 16));
    ASSERT_TRUE(form.isVisible());
    ASSERT_EQ(int(form.OutChk.size()), held.columnCount());
    EXPECT_EQ(form.OutChk[1]->text(), held.columnText(2));
    EXPECT_TRUE(form.OutOpt[0]->isChecked());

    // The key column stays checked, after the refusal.
    QString refusal;
    kivotest::OnNextModal([&refusal](QWidget* modal) {
        if (auto* msg = qobject_cast<MsgForm*>(modal)) refusal = msg->message();
        kivotest::PressKey(modal, Qt::Key_Return);
    });
    form.OutChk[0]->click();
    EXPECT_TRUE(form.OutChk[0]->isChecked());
    EXPECT_EQ(refusal, OutSetTexts::kKeyRefusal);

    form.OutOpt[2]->click();
    form.OutChk[1]->click();
    EXPECT_FALSE(form.OutOpt[1]->isEnabled());
    form.Exe_Com->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(source.texts[16], QStringLiteral("10211000")) << "columns beyond the stored text hidden";
    EXPECT_EQ(source.shown.columnWidth(2), 0) << "a hidden column has no width";
    EXPECT_GT(source.shown.columnWidth(3), 0);
    RegisterTable(MailBoxes::kSpam, nullptr);
}

}  // namespace
