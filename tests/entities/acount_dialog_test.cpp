// The account dialog's window: what the user types reaches the rules and the
// file, and the window shows its Japanese texts whole on a real display.
#include "entities/accounts/acount_form_open.h"
#include "entities/ui/acount_dialog.h"
#include "foundation/tables/rows/acount_row.h"
#include "platform/event_wait.h"
#include "tests/maillib/regist/station_boxes.h"
#include "tests/support/modal_driver.h"
#include "tests/support/outside_tool.h"
#include "tests/support/helper_screenshot.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Key presses carrying the text, as a user types it.
AcountFormLinks QuietAcountLinks(QStringList* notices) {
    // The form keeps writing to the caller's list through this pointer, so the list must outlive
    // the form. The answer 7 is a No: it stops whatever the form asks about, such as the update of
    // a master account.
    AcountFormLinks links;
    links.notice = [notices](const QString& m) { notices->append(m); };
    links.askYesNo = [](const QString&) { return 7; };
    return links;
}

TEST(AcountDialogWindow, WhatTheUserTypesIsSaved) {
    kivotest::StationBoxes boxes;
    QStringList notices;
    AcountForm form(QuietAcountLinks(&notices));
    form.EditMode = AcountForm::kNew;
    form.Start();
    AcountDialog dialog(form);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("アカウント新規登録画面"));
    EXPECT_EQ(dialog.Password->echoMode(), QLineEdit::Password);
    // The steps are handed over before start(), because start() returns only once the dialog is
    // closed; set afterwards they would come too late.
    kivotest::OnNextModal([&](QWidget*) {
        kivotest::TypeText(dialog.InComb[AcountForm::kCombUser], QStringLiteral("taro"));
        kivotest::TypeText(dialog.InComb[AcountForm::kCombDomain], QStringLiteral("home.jp"));
        kivotest::TypeText(dialog.InComb[AcountForm::kCombSmtp], QStringLiteral("127.0.0.1"));
        kivotest::TypeText(dialog.InComb[AcountForm::kCombPop3], QStringLiteral("127.0.0.1"));
        kivotest::TypeText(dialog.Password, QStringLiteral("pw1"));
        dialog.OptionBox[AcountForm::kBoxApop]->click();
        dialog.OptionBox[AcountForm::kBoxPbs]->click();
        EXPECT_TRUE(dialog.PBSTime->isEnabled());
        EXPECT_FALSE(dialog.Waittimer->isActive()) << "typing stops the idle cancel";
        // The button is clicked as the last step, since a successful save closes the form and lets
        // start() return.
        dialog.ExeCom->click();
    });
    // The result of a save is the row of the account in the table, so 1 here is the first row and
    // not a plain success flag.
    EXPECT_EQ(dialog.start(), 1) << notices.join(QStringLiteral(" | ")).toStdString();
    const Table& acounts = boxes.accounts();
    ASSERT_EQ(acounts.rowCount(), 1);
    EXPECT_EQ(acounts.cell(1, AcountRow::kPassword), QStringLiteral("pw1"));
    // The two boxes add up: APOP alone is saved as "1", and the second box brings 8 more, which
    // makes "9". The 15 minutes below were not typed; they are what the form offers.
    EXPECT_EQ(acounts.cell(1, AcountRow::kSettingInfo), QStringLiteral("9"));
    EXPECT_EQ(acounts.cell(1, AcountRow::kPbsTime), QStringLiteral("15"));
    // The table in memory holds the password as typed, while the file must not contain it in
    // readable form.
    EXPECT_FALSE(boxes.folder().get(QStringLiteral("acount.ini")).contains("pw1"));
}

// 子供作成 of the account list: the user name the dialog shows is the
// master's; a click into the field and the name typed over it is what is
// saved, not an existing account's name the field completes it to.
TEST(AcountDialogWindow, AChildsUserNameTypedAfterAClickIsSaved) {
    kivotest::StationBoxes boxes;
    boxes.addAccount(QStringLiteral("taro.papa"), QStringLiteral("home.jp"), QStringLiteral("0001"));
    Table& acounts = boxes.accounts();
    // The child takes servers, ports and password from this row. The form refuses a save with an
    // empty host, password or port, so they are filled here.
    acounts.setCell(1, AcountRow::kSmtpServer, QStringLiteral("smtp.home.jp"));
    acounts.setCell(1, AcountRow::kPop3Server, QStringLiteral("pop.home.jp"));
    acounts.setCell(1, AcountRow::kPassword, QStringLiteral("pw1"));
    acounts.setCell(1, AcountRow::kSmtpPortNo, QStringLiteral("25"));
    acounts.setCell(1, AcountRow::kPop3PortNo, QStringLiteral("110"));
    QStringList notices;
    AcountForm form(QuietAcountLinks(&notices));
    AcountFormFill(form, AcountForm::kChild, QStringLiteral("0001"));
    form.Start();
    AcountDialog dialog(form);
    QComboBox* user = dialog.InComb[AcountForm::kCombUser];
    kivotest::OnNextModal([&](QWidget*) {
        EXPECT_EQ(user->currentText(), QStringLiteral("taro.papa"));
        QLineEdit* field = user->lineEdit();
        const QPoint middle = field->rect().center();
        // Press and release go straight to the inner line edit, as the combo box itself would not
        // place the cursor in its text.
        QMouseEvent press(QEvent::MouseButtonPress, middle, field->mapToGlobal(middle), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, middle, field->mapToGlobal(middle), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &release);
        EventWait::pumpFor(1500);  // the idle timer ticks meanwhile
        // "taro.papa" has nine characters, so nine presses empty the field from its end. The new
        // name is the start of the old one, which is the case where completion could put the old
        // name back.
        for (int i = 0; i < 9; ++i) kivotest::PressKey(field, Qt::Key_Backspace);
        kivotest::TypeText(field, QStringLiteral("taro"));
        EventWait::pumpFor(1500);
        EXPECT_EQ(user->currentText(), QStringLiteral("taro"));
        dialog.ExeCom->click();
        // A refused save leaves the form open and start() would not return. Cancelling ends it
        // with 0, and the check after start() then fails with the collected notices.
        if (!form.closed()) dialog.CancelCom->click();
    });
    EXPECT_GT(dialog.start(), 0) << notices.join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(acounts.rowCount(), 2);
    EXPECT_EQ(acounts.cell(2, AcountRow::kUserName), QStringLiteral("taro"));
    EXPECT_EQ(acounts.cell(2, AcountRow::kMaster), QStringLiteral("0001"));
}

// No mode is set, so this runs on the form's own default. A cancel gives 0, which can't be
// mistaken for a row, as rows count from 1.
TEST(AcountDialogWindow, EscapeCancelsAndWritesNothing) {
    kivotest::StationBoxes boxes;
    QStringList notices;
    AcountForm form(QuietAcountLinks(&notices));
    form.Start();
    AcountDialog dialog(form);
    kivotest::OnNextModal([](QWidget* modal) { kivotest::PressKey(modal, Qt::Key_Escape); });
    EXPECT_EQ(dialog.start(), 0);
    EXPECT_TRUE(form.closed());
    EXPECT_EQ(boxes.accounts().rowCount(), 0);
}

// The real window under Xvfb: nothing cut off and a picture to look at.
TEST(AcountDialogScreen, ShowsUnderXvfb) {
    KIVO_SKIP_WITHOUT_TOOL("Xvfb");
    KIVO_SKIP_WITHOUT_TOOL("openbox");
    KIVO_SKIP_WITHOUT_TOOL("xwd");
    kivotest::XvfbDisplay display(QStringLiteral("1024x768x24"));
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb gave no display number";
    ASSERT_TRUE(display.startWindowManager()) << "openbox did not take the screen";
    QTemporaryDir dir;
    // With the variable set the picture survives the run; otherwise it goes away with the
    // temporary folder.
    const QString png = qEnvironmentVariableIsSet("KIVO_SHOT_DIR")
                            ? qEnvironmentVariable("KIVO_SHOT_DIR") + QStringLiteral("/acount_dialog.png")
                            : dir.filePath(QStringLiteral("acount.png"));
    // Starts at -1 so that the check for 0 can't pass on a value nobody has set.
    int exitCode = -1;
    QString output;
    // The name must match the test below letter for letter, as it selects what the child process
    // runs.
    const QImage image = kivotest::HelperScreenshot(display, QStringLiteral("AcountDialogScreen.HelperWindow"), png,
                                                    &exitCode, &output);
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    ASSERT_FALSE(image.isNull());
    // A window that came up blank would show one or two colours.
    EXPECT_GT(kivotest::ColoursOnGrid(image), 2);
}

// Runs inside the child above, on the X display.
TEST(AcountDialogScreen, HelperWindow) {
    QString target;
    for (const QString& a : QCoreApplication::arguments())
        if (a.startsWith(QStringLiteral("--screenshot="))) target = a.mid(13);
    // In a normal run of all tests no such argument is given, and there is no display prepared for
    // the window. The 13 above is the length of "--screenshot=".
    if (target.isEmpty()) GTEST_SKIP() << "run by ShowsUnderXvfb";
    kivotest::StationBoxes boxes;
    boxes.addAccount(QStringLiteral("taro"), QStringLiteral("home.jp"), QStringLiteral("0001"));
    QStringList notices;
    AcountForm form(QuietAcountLinks(&notices));
    form.EditMode = AcountForm::kNew;
    form.Start();
    AcountDialog dialog(form);
    // show() instead of start(), so that the test goes on while the window is open. The handle
    // exists only after the native window is made, hence the two-part condition in the wait.
    dialog.show();
    ASSERT_TRUE(EventWait::until([&] { return dialog.windowHandle() && dialog.windowHandle()->isExposed(); }, 10000));
    EventWait::pumpFor(300);
    // Every text shows whole.
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        // Hidden widgets may never have been laid out, so their width says nothing. A widget
        // without a size hint reports -1 and passes.
        if (!w->isVisible()) continue;
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->metaObject()->className();
    }
    EXPECT_GE(dialog.width(), dialog.minimumSizeHint().width());
    ASSERT_TRUE(kivotest::SaveServerShot(dialog.winId(), target));
    dialog.CancelCom->click();
}

}  // namespace
