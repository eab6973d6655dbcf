// The mail-client dialog's window: the typed texts reach the rules, a
// refusal keeps it open, cancel writes nothing; and its picture under Xvfb.
#include "entities/ui/mailer_dialog.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "maillib/headers/known_mailers.h"
#include "platform/event_wait.h"
#include "tests/support/helper_screenshot.h"
#include "tests/support/modal_driver.h"
#include "tests/support/outside_tool.h"
#include "tests/support/temp_program_folder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// A program folder with the mail-client table and one client's program.
class MailerDialogStation {
public:
    // The table gets its columns and is registered before a form exists, because the form is never
    // handed the table and has to find it through the registry. The program file has to exist in
    // clientFolder, the folder that form() names.
    MailerDialogStation() {
        AllDEF::SetTableColumns(TableKinds::kMailer, mailers);
        RegisterTable(MailBoxes::kMailers, &mailers);
        clientFolder = folder.path() + QStringLiteral("bin/");
        QDir().mkpath(clientFolder);
        QFile exe(clientFolder + QStringLiteral("sylpheed"));
        // Opening for writing creates the file, here an empty one. The folder must have been made
        // first, as QFile does not create it.
        exe.open(QIODevice::WriteOnly);
        MailBaseModule::MailerInfLoad(folder.file(QStringLiteral("mailer.inf")));
    }
    // The registry holds a plain pointer to a member of this object, so it is cleared before that
    // member is destroyed.
    ~MailerDialogStation() { RegisterTable(MailBoxes::kMailers, nullptr); }
    MailerForm form(int mode) {
        MailerFormLinks links;
        // The callback keeps a pointer to the station, so the station has to outlive each form it
        // returns.
        links.notice = [this](const QString& m) { notices << m; };
        MailerForm f(links);
        f.MailerNicName = QStringLiteral("Sylpheed");
        f.MailerDir = clientFolder;
        f.MailerExe = QStringLiteral("sylpheed");
        f.EditMode = mode;
        f.Start();
        return f;
    }

    kivotest::TempProgramFolder folder;
    Table mailers;
    QString clientFolder;
    QStringList notices;
};

TEST(MailerDialogWindow, TypedTextsReachTheRulesAndCancelWritesNothing) {
    MailerDialogStation station;
    MailerForm form = station.form(MailerForm::kNew);
    MailerDialog dialog(form);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新規メーラー登録"));
    EXPECT_FALSE(dialog.EXEText->isEnabled());
    EXPECT_FALSE(dialog.PetComb->isEnabled()) << "only a PostPet program has pet options";
    EXPECT_EQ(dialog.AliasText->count(), 1 + MailBaseModule::KnownMailerCount);
    EXPECT_EQ(dialog.PetComb->count(), 9);

    // An empty nickname must be refused with one notice and leave the form open, so the same
    // dialog can be corrected and pressed again below.
    dialog.AliasText->setEditText(QString());
    dialog.EXE_COM->click();
    EXPECT_EQ(station.notices, QStringList{QStringLiteral("ニックネームが登録されていません！")});
    EXPECT_FALSE(form.closed());

    dialog.AliasText->setEditText(QStringLiteral("シルフィード"));
    dialog.EXE_COM->click();
    EXPECT_TRUE(form.closed());
    ASSERT_EQ(station.mailers.rowCount(), 1);
    EXPECT_EQ(station.mailers.cell(1, MailerRow::kNickName), QStringLiteral("シルフィード"));

    MailerForm cancelled = station.form(MailerForm::kDelete);
    MailerDialog second(cancelled);
    EXPECT_FALSE(second.DIRText->isEnabled());
    EXPECT_FALSE(second.AliasText->isEnabled());
    // The key press is arranged before start(), which returns only when the modal dialog has
    // closed. Escape gives 0, and the row stays although the form was opened for deletion.
    kivotest::OnNextModal([](QWidget* modal) { kivotest::PressKey(modal, Qt::Key_Escape); });
    EXPECT_EQ(second.start(), 0);
    EXPECT_EQ(station.mailers.rowCount(), 1);
}

TEST(MailerDialogScreen, ShowsUnderXvfb) {
    KIVO_SKIP_WITHOUT_TOOL("Xvfb");
    KIVO_SKIP_WITHOUT_TOOL("openbox");
    KIVO_SKIP_WITHOUT_TOOL("xwd");
    kivotest::XvfbDisplay display(QStringLiteral("1024x768x24"));
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb gave no display number";
    ASSERT_TRUE(display.startWindowManager()) << "openbox did not take the screen";
    QTemporaryDir dir;
    // With KIVO_SHOT_DIR set the picture is kept there; otherwise it goes into a temporary folder
    // that is removed when the test ends.
    const QString png = qEnvironmentVariableIsSet("KIVO_SHOT_DIR")
                            ? qEnvironmentVariable("KIVO_SHOT_DIR") + QStringLiteral("/mailer_dialog.png")
                            : dir.filePath(QStringLiteral("mailer.png"));
    // Starting at -1 makes the check below fail if no exit code is ever stored.
    int exitCode = -1;
    QString output;
    const QImage image =
        kivotest::HelperScreenshot(display, QStringLiteral("MailerDialogScreen.HelperWindow"), png, &exitCode, &output);
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    ASSERT_FALSE(image.isNull());
    // A blank window would show one or two colours, so more are required.
    EXPECT_GT(kivotest::ColoursOnGrid(image), 2);
}

// Runs inside the child above, on the X display.
TEST(MailerDialogScreen, HelperWindow) {
    QString target;
    // The prefix --screenshot= is 13 characters long, so mid(13) leaves the path:
    // --screenshot=/tmp/a.png gives /tmp/a.png. Without that argument, as in an ordinary run, the
    // test is skipped.
    for (const QString& a : QCoreApplication::arguments())
        if (a.startsWith(QStringLiteral("--screenshot="))) target = a.mid(13);
    if (target.isEmpty()) GTEST_SKIP() << "run by ShowsUnderXvfb";
    MailerDialogStation station;
    MailerForm form = station.form(MailerForm::kChange);
    MailerDialog dialog(form);
    dialog.show();
    // The native window may not exist yet, so its handle is tested before it is used. The picture
    // must wait until the window is exposed and its pending events have run.
    ASSERT_TRUE(EventWait::until([&] { return dialog.windowHandle() && dialog.windowHandle()->isExposed(); }, 10000));
    EventWait::pumpFor(300);
    // A widget narrower than its minimum hint would have its contents cut off. Hidden ones are
    // passed over, and a widget with no hint reports -1 and passes.
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->metaObject()->className();
    }
    ASSERT_TRUE(kivotest::SaveServerShot(dialog.winId(), target));
    // The window is closed only after the picture has been taken from the server.
    dialog.END_COM->click();
}

}  // namespace
