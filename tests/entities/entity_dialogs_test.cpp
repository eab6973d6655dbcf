// The windows of the group and address-book dialogs hand the user's clicks
// to their rules: a checked candidate becomes a member and 登録 saves; a
// postal address typed on two lines reaches the book with one CR.
#include "entities/ui/address_dialog.h"
#include "entities/ui/group_dialog.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/user_row.h"
#include "tests/entities/entity_tables.h"

#include <gtest/gtest.h>

namespace {

using kivotest::EntityTables;

// Drives two dialogs through their widgets as a user would and reads the outcome back from the
// registered tables. Each test fills the address book first, sets the form's fields, calls Start()
// and only then builds the dialog on that form. A click on the save button has to carry the widget
// contents through the form into a table cell. Table rows count from 1, widget lines from 0.
TEST(EntityDialogs, GroupWindowChecksAndSaves) {
    EntityTables tables;
    const int entry = tables.book.addRow(QStringLiteral("Jiro"));
    tables.book.setCell(entry, AddressRow::kUserName, QStringLiteral("jiro@example.jp"));
    GroupForm form;
    form.PostKind = QStringLiteral("KING");
    form.Start();
    GroupDialog dialog(form);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("グループ新規登録"));
    // The users table is empty here, so the single candidate comes from the address-book entry.
    ASSERT_EQ(dialog.UserList->count(), 1);
    dialog.UserList->item(0)->setCheckState(Qt::Checked);
    ASSERT_EQ(dialog.SelectedList->count(), 1);
    dialog.GroupCombo->setEditText(QStringLiteral("Family"));
    dialog.EXE_COM[0]->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(tables.users.cell(1, UserRow::kGroupInfo), QStringLiteral("\"Jiro\" <jiro@example.jp>"));
}

TEST(EntityDialogs, AddressWindowKeepsTwoLinesInOneCell) {
    EntityTables tables;
    const int entry = tables.book.addRow(QStringLiteral("Jiro"));
    tables.book.setCell(entry, AddressRow::kUserName, QStringLiteral("jiro@example.jp"));
    tables.book.setCell(entry, AddressRow::kAddress, QStringLiteral("一行目\r二行目"));
    AddressForm form;
    form.mActionSet = AddressForm::kUpdate;
    form.mFrienAcountName = QStringLiteral("jiro@example.jp");
    form.setFriendAddress(tables.book.cell(entry, AddressRow::kAddress));
    form.Start();
    AddressDialog dialog(form);
    // The stored cell parts its lines with CR while the text widget uses LF, so the text is
    // converted on the way into the widget and back again on saving.
    EXPECT_EQ(dialog.PostalText->toPlainText(), QStringLiteral("一行目\n二行目"));
    EXPECT_FALSE(dialog.AccComb->isEnabled());
    dialog.PostalText->setPlainText(QStringLiteral("三行目\n四行目"));
    dialog.ExeCom->click();
    EXPECT_EQ(tables.book.cell(entry, AddressRow::kAddress), QStringLiteral("三行目\r四行目"));
}

}  // namespace
