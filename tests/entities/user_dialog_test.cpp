// The user dialog's window: typing reaches the rules through the 100 ms
// timer, the register button saves, and the window shows its Japanese texts
// whole on a real display.
#include "entities/ui/user_dialog.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/rows/user_row.h"
#include "maillib/companions/main_options.h"
#include "platform/event_wait.h"
#include "tests/maillib/regist/station_boxes.h"
#include "tests/support/helper_screenshot.h"
#include "tests/support/modal_driver.h"
#include "tests/support/outside_tool.h"

#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// The station's tables the dialog reads: one account, two mail clients, a book entry.
class UserDialogTables {
public:
    // Registers the three tables, then fills in what the dialog looks up. The account's id "0001"
    // is also the standard account, and the book knows Ken under another nickname than his mail
    // does, so two nicknames are on offer.
    UserDialogTables() {
        for (auto [box, kind, table] : {std::tuple{MailBoxes::kUsers, TableKinds::kUser, &users},
                                        std::tuple{MailBoxes::kAddressBook, TableKinds::kAddress, &book},
                                        std::tuple{MailBoxes::kMailers, TableKinds::kMailer, &mailers}}) {
            // Columns first, registration second: the dialog reaches the tables only through the
            // registry.
            AllDEF::SetTableColumns(kind, *table);
            RegisterTable(box, table);
        }
        boxes.addAccount(QStringLiteral("taro"), QStringLiteral("home.jp"), QStringLiteral("0001"));
        boxes.accounts().setCell(1, AcountRow::kNickName, QStringLiteral("太郎"));
        MainOptions::Current().standardAccount = QStringLiteral("0001");
        const int outlook = mailers.addRow(QStringLiteral("Outlook Express"));
        mailers.setCell(outlook, MailerRow::kMailerType, QStringLiteral("0"));
        mailers.setCell(outlook, MailerRow::kMailerId, QStringLiteral("0001"));
        const int entry = book.addRow(QStringLiteral("けんちゃん"));
        book.setCell(entry, AddressRow::kUserName, QStringLiteral("ken@example.jp"));
    }
    ~UserDialogTables() {
        // The registry keeps bare pointers to this object's members, so they are taken back before
        // the tables are destroyed.
        for (int box : {MailBoxes::kUsers, MailBoxes::kAddressBook, MailBoxes::kMailers}) RegisterTable(box, nullptr);
    }
    // A copy would have tables that are not registered, and its destructor would unregister those
    // of the first object.
    UserDialogTables(const UserDialogTables&) = delete;
    UserDialogTables& operator=(const UserDialogTables&) = delete;

    // The form as a received mail from Ken opens it.
    static void fillForMail(UserForm& form) {
        UserForm::Props props;
        // Index 0 is the correspondent's side and index 1 the own side, in the addresses as in the
        // nicknames.
        props.AcountName = {QStringLiteral("ken@example.jp"), QStringLiteral("taro@home.jp")};
        props.NicName = {QStringLiteral("佐藤 健"), QStringLiteral("太郎")};
        props.AllUserName = QStringLiteral("\"佐藤 健\" <ken@example.jp>,taro@home.jp");
        props.AcountID = QStringLiteral("0001");
        props.MailID = QStringLiteral("MSID0001");
        form.Start(props);
    }

    kivotest::StationBoxes boxes;
    Table users, book, mailers;
};

// The list must outlive the form, since the link keeps only a pointer to it. Questions are
// answered 7, No, so the test cannot pass by agreeing to an unexpected one.
UserFormLinks QuietUserLinks(QStringList* notices) {
    UserFormLinks links;
    links.notice = [notices](const QString& m) { notices->append(m); };
    links.askYesNo = [](const QString&) { return 7; };
    return links;
}

TEST(UserDialogWindow, TypingLooksUpThroughTheTimerAndRegisterSaves) {
    UserDialogTables tables;
    QStringList notices;
    UserForm form(QuietUserLinks(&notices));
    UserDialogTables::fillForMail(form);
    UserDialog dialog(form);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ユーザー新規登録画面"));
    ASSERT_EQ(dialog.AccComb[0]->count(), 3) << "the mail's two addresses, the friend's once with each nickname";
    EXPECT_EQ(dialog.AccComb[0]->itemText(0), QStringLiteral("ken@example.jp"));
    EXPECT_EQ(dialog.AccComb[0]->itemText(1), QStringLiteral("ken@example.jp"));
    EXPECT_TRUE(dialog.MailCom->isEnabled());
    // Set up before start(), which blocks while the dialog is open; the steps inside run from the
    // dialog's own event loop.
    kivotest::OnNextModal([&](QWidget*) {
        // Opening the dialog has already run a look-up, so only the increase counts.
        const int runs = form.lookupRuns();
        // With everything selected, the typed address replaces the old text and is not added to
        // it.
        dialog.AccComb[1]->lineEdit()->selectAll();
        kivotest::TypeText(dialog.AccComb[1], QStringLiteral("taro@home.jp"));
        EXPECT_TRUE(dialog.InputTimer->isActive());
        EXPECT_FALSE(dialog.Waittimer->isActive()) << "typing stops the idle cancel";
        // Waits for the timer to stop by itself, for at most 5 seconds, so a slow machine does not
        // fail the test as a fixed pause could.
        EXPECT_TRUE(EventWait::until([&] { return !dialog.InputTimer->isActive(); }, 5000));
        EXPECT_GT(form.lookupRuns(), runs);
        dialog.AliasComb[0]->setCurrentIndex(1);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex(), so the
        // click on the entry is completed by hand.
        emit dialog.AliasComb[0]->activated(1);
        dialog.ExeCom[0]->click();
    });
    // The result is the new row's number. If the form refused, the collected notices are printed
    // as the reason.
    EXPECT_EQ(dialog.start(), 1) << notices.join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(tables.users.rowCount(), 1);
    // The second nickname entry, the book's, was chosen over the mail's 佐藤 健.
    EXPECT_EQ(tables.users.cell(1, UserRow::kNickName), QStringLiteral("けんちゃん"));
    EXPECT_EQ(tables.users.cell(1, UserRow::kMasterHost), QStringLiteral("taro@home.jp"));
}

// The real window under Xvfb: nothing cut off and a picture to look at.
TEST(UserDialogScreen, ShowsUnderXvfb) {
    KIVO_SKIP_WITHOUT_TOOL("Xvfb");
    KIVO_SKIP_WITHOUT_TOOL("openbox");
    KIVO_SKIP_WITHOUT_TOOL("xwd");
    kivotest::XvfbDisplay display(QStringLiteral("1024x768x24"));
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb gave no display number";
    ASSERT_TRUE(display.startWindowManager()) << "openbox did not take the screen";
    QTemporaryDir dir;
    // With KIVO_SHOT_DIR set the picture stays there to be looked at; otherwise it goes with the
    // temporary folder at the end of the test.
    const QString png = qEnvironmentVariableIsSet("KIVO_SHOT_DIR")
                            ? qEnvironmentVariable("KIVO_SHOT_DIR") + QStringLiteral("/user_dialog.png")
                            : dir.filePath(QStringLiteral("user.png"));
    // Starts at -1, so a helper that never ran cannot pass for one that ended with 0.
    int exitCode = -1;
    QString output;
    // The helper is named by its test name: renaming HelperWindow below means changing this text
    // as well.
    const QImage image = kivotest::HelperScreenshot(display, QStringLiteral("UserDialogScreen.HelperWindow"), png,
                                                    &exitCode, &output);
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    ASSERT_FALSE(image.isNull());
    // A blank window would give one or two colours at most.
    EXPECT_GT(kivotest::ColoursOnGrid(image), 2);
}

// Runs inside the child above, on the X display.
TEST(UserDialogScreen, HelperWindow) {
    QString target;
    for (const QString& a : QCoreApplication::arguments())
        if (a.startsWith(QStringLiteral("--screenshot="))) target = a.mid(13);
    // In an ordinary run of all tests there is no such argument and no display to draw on, so the
    // test steps aside.
    if (target.isEmpty()) GTEST_SKIP() << "run by ShowsUnderXvfb";
    UserDialogTables tables;
    QStringList notices;
    UserForm form(QuietUserLinks(&notices));
    UserDialogTables::fillForMail(form);
    UserDialog dialog(form);
    dialog.show();
    // windowHandle() is null until the native window exists, so it is tested before isExposed() is
    // asked.
    ASSERT_TRUE(EventWait::until([&] { return dialog.windowHandle() && dialog.windowHandle()->isExposed(); }, 10000));
    EventWait::pumpFor(300);
    dialog.AccComb[0]->showPopup();
    EventWait::pumpFor(200);
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        // Only the dialog's own visible children are measured; parts inside a control, such as a
        // combo's line edit, are laid out by that control.
        if (!w->isVisible() || w->parentWidget() != &dialog) continue;
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->metaObject()->className();
    }
    EXPECT_GE(dialog.width(), dialog.minimumSizeHint().width());
    // Closed again before the shot, so the open list does not cover the dialog in the picture.
    dialog.AccComb[0]->hidePopup();
    ASSERT_TRUE(kivotest::SaveServerShot(dialog.winId(), target));
    dialog.ExeCom[1]->click();
}

}  // namespace
