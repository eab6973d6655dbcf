// The main program's one wiring: after it every hook of the station is
// installed but the stand-ins the architecture notes name, and the parts that
// are built reach the running station through it (the test supplies no call
// of its own).
#include "entities/ui/address_dialog.h"
#include "entities/ui/group_dialog.h"
#include "entities/users/user_openers.h"
#include "foundation/hook_registry.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/ui/msg_form.h"
#include "maillib/mime/attachments.h"
#include "maillib/companions/main_options.h"
#include "proxy/intake/companion_requests.h"
#include "proxy/ports.h"
#include "proxy/ui/proxy_toolbar.h"
#include "store/tree/tree_window.h"
#include "proxy/programs/station.h"
#include "proxy/schedule/minute_work.h"
#include "store/boxes/box_idou.h"
#include "store/status/status_msg.h"
#include "tests/maillib/regist/station_boxes.h"
#include "tests/support/modal_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>

#include <malloc.h>

namespace {

// Serves as both file name and message id: storeMail puts it on the mail's file and its row, and
// command() fills it into %1, so a request line and the stored mail always meet.
const QString kWiredMsid = QStringLiteral("0123456789abcdef0123456789abcdef");

// The names in the first column of the stand-in table of the main program's
// notes.
QStringList StandInNames() {
    QFile doc(QStringLiteral(KIVO_SOURCE_DIR "/docs/programs/kivomail.md"));
    if (!doc.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(doc.readAll());
    const qsizetype table = text.indexOf(QStringLiteral("| stand-in |"));
    if (table < 0) return {};
    static const QRegularExpression name(QStringLiteral("`([^`]+)`"));
    QStringList names;
    for (const QString& line : text.mid(table).split(QLatin1Char('\n'))) {
        // The text was cut at the header's own pipe, so the first line that does not begin with
        // one is the end of the table. Later tables in the notes are never read.
        if (!line.startsWith(QLatin1Char('|'))) break;
        for (auto m = name.globalMatch(line.section(QLatin1Char('|'), 1, 1)); m.hasNext();)
            names << m.next().captured(1);
    }
    return names;
}

// Compares notes and wiring in both directions: a hook left at its default must be named in the
// table, and a named hook must still be at its default. Either side going stale fails the test.
TEST(StationWiring, LeavesOnlyTheNamedStandInsAtTheirDefaults) {
    const QStringList standIns = StandInNames();
    ASSERT_FALSE(standIns.isEmpty()) << "no stand-in table in docs/programs/kivomail.md";
    // The station has to exist before the registry is asked, since the lists below describe the
    // hooks as its construction leaves them.
    Station station;
    const QStringList hooks = HookRegistry::All();
    const QStringList atDefault = HookRegistry::AtDefault();
    for (const QString& hook : atDefault) {
        EXPECT_TRUE(standIns.contains(hook)) << hook.toStdString() << " is left at its default and is no stand-in";
    }
    for (const QString& name : standIns) {
        // A name in the table that is no registered hook is passed over, not reported.
        if (hooks.contains(name)) {
            EXPECT_TRUE(atDefault.contains(name)) << name.toStdString() << " is wired: its stand-in row is stale";
        }
    }
}

// A station of real parts over boxes of the test's own.
class StationParts : public ::testing::Test {
protected:
    // A received mail with its row; packed moves it (file and row) into 圧縮.
    int storeMail(const QByteArray& mail, bool packed = false) {
        boxes.folder().put(QStringLiteral("受信/") + kWiredMsid, mail);
        Table& receive = boxes.box(MailBoxes::kReceive);
        const int row = receive.addRow(QStringLiteral("pics"));
        receive.setCell(row, MailRow::kMessageId, kWiredMsid);
        receive.setCell(row, MailRow::kLastAccess, QStringLiteral("未開封"));
        if (!packed) return row;
        bool progress = true;
        // EXPECT and not ASSERT, because gtest's fatal checks return without a value and cannot
        // stand in a function that returns int.
        EXPECT_EQ(BoxMoves::MailBoxIdou(progress, MailBoxes::kReceive, MailBoxes::kPacked, row, 0, 0),
                  BoxMoves::BoxMove::Moved);
        // Rows count from 1, so this is the packed mail's row only if 圧縮 was empty before the
        // call. A test that packs more than once has to clear that box first.
        return 1;
    }
    void command(const QString& line) { ProxyCompanion::CommandExec(line.arg(kWiredMsid), station.services()); }

    // Declared before the station, so the boxes are built first and destroyed last, and the
    // station never outlives the tables and folder it works on.
    kivotest::StationBoxes boxes;
    Station station;
};

// Builds a mail of two parts, a short text and the named attachment. The base64 goes out as one
// unwrapped line, which suits short contents: the 8 bytes of "PNGBYTES" become 12 characters. The
// name is put between quotes as it is, so it must hold no quote itself.
QByteArray MailWithPart(const QByteArray& name, const QByteArray& bytes) {
    return "From: taro@example.jp\r\nTo: hanako@example.jp\r\nSubject: parts\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"bb\"\r\n\r\n"
           "--bb\r\nContent-Type: text/plain\r\n\r\nsee the part\r\n"
           "--bb\r\nContent-Type: application/octet-stream; name=\"" +
           name + "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + bytes.toBase64() + "\r\n--bb--\r\n";
}

TEST_F(StationParts, TheMailboxWindowLoadsHiddenShowsAndClosingReleasesItsButton) {
    MainRun::State().endingFlag = 0;
    station.form().ToolbarSetUp();
    ProxyCall::MailboxWindowLoad();
    EXPECT_TRUE(TreeModule::Window().loaded());
    QWidget* window = nullptr;
    // The test has no pointer to the window, so it picks it out of the application's top-level
    // widgets by object name; a hidden window is listed there too.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("TreeForm")) window = w;
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    station.form().M_S_Detail_Click(0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(station.form().Toolbar->value(QStringLiteral("DetailMail")), 1);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(station.form().Toolbar->value(QStringLiteral("DetailMail")), 0);
    EXPECT_TRUE(TreeModule::Window().loaded()) << "closing only hides it";
    ProxyCall::MailboxWindowUnload();
    EXPECT_FALSE(TreeModule::Window().loaded());
    MainRun::State().endingFlag = 0;
}

TEST_F(StationParts, AnSmtpListenerReportOtherThanOkDefersTheSendBoxOwners) {
    CheckSchedule::MinuteWork().delayJobBits = 0;
    station.localServers().SSMTPActiveSet(QStringLiteral("Error"), QStringLiteral("3"));
    // Masked before comparing, so other deferred jobs may be set as well, but every bit of
    // kDelaySendUsers has to be.
    EXPECT_EQ(CheckSchedule::MinuteWork().delayJobBits & CheckSchedule::kDelaySendUsers, CheckSchedule::kDelaySendUsers);
    CheckSchedule::MinuteWork().delayJobBits = 0;
}

TEST_F(StationParts, SavingAPartAsksWhereAndWritesIt) {
    storeMail(MailWithPart("photo.png", "PNGBYTES"));
    command(QStringLiteral("Command\tREQ\t%1\tSETDATE"));
    const QString target = boxes.folder().file(QStringLiteral("saved.png"));
    bool asked = false;
    // Registered before the command is sent: the modal dialog holds up the command until it is
    // closed, so nothing after that call could answer it.
    kivotest::OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        asked = true;
        // "fileNameEdit" is the name field inside Qt's own file dialog; a native dialog would have
        // no such child.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(target);
        // QFileDialog makes accept() protected, while it is public in QDialog. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    }, 3000);
    // Part row 1 (the attachment), mode 0: into a file chosen in the save dialog.
    command(QStringLiteral("Command\tREQ\t%1\tEXEC\t1\t0"));
    EXPECT_TRUE(asked);
    EXPECT_EQ(boxes.folder().get(QStringLiteral("saved.png")), "PNGBYTES");
}

TEST_F(StationParts, ANewGroupAndAUsersBookEntryOpenTheirDialogs) {
    bool groupShown = false;
    kivotest::OnNextModal([&](QWidget* modal) {
        groupShown = dynamic_cast<GroupDialog*>(modal) != nullptr;
        static_cast<QDialog*>(modal)->reject();
    }, 3000);
    EXPECT_EQ(UserOpeners::UserEditReq(0, 0), 0);
    EXPECT_TRUE(groupShown);

    Table book;
    AllDEF::SetTableColumns(TableKinds::kAddress, book);
    book.addRow(QStringLiteral("太郎"));
    book.setCell(1, AddressRow::kUserName, QStringLiteral("taro@example.jp"));
    // The registry is given the address of a local table, so the entry is taken out again at the
    // end of the test, before the table goes out of scope.
    RegisterTable(MailBoxes::kAddressBook, &book);
    QString shownAddress;
    kivotest::OnNextModal([&](QWidget* modal) {
        if (auto* dialog = dynamic_cast<AddressDialog*>(modal)) shownAddress = dialog->AccComb->currentText();
        static_cast<QDialog*>(modal)->reject();
    }, 3000);
    const UserFormLinks links = UserOpeners::Host()->links();
    ASSERT_TRUE(bool(links.addressDialog));
    // Row 1 is the entry added above. The dialog must show its address, not its name 太郎.
    links.addressDialog(1);
    EXPECT_EQ(shownAddress, QStringLiteral("taro@example.jp"));
    RegisterTable(MailBoxes::kAddressBook, nullptr);
}

TEST_F(StationParts, AProgramFromAMailIsRefusedWithANotice) {
    storeMail(MailWithPart("run.sh", "#!/bin/sh\necho hi\n"));
    command(QStringLiteral("Command\tREQ\t%1\tSETDATE"));
    QString notice;
    bool offeredSaving = false;
    kivotest::OnNextModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<MsgForm*>(modal)) notice = box->message();
        // The second handler is set up while the notice is still open, because the save dialog may
        // follow as soon as the notice closes.
        kivotest::OnNextModal([&](QWidget* save) {
            offeredSaving = qobject_cast<QFileDialog*>(save) != nullptr;
            qobject_cast<QDialog*>(save)->reject();
        }, 3000);
        modal->close();
    }, 3000);
    // Part row 1, mode 1: into the work folder and open.
    command(QStringLiteral("Command\tREQ\t%1\tEXEC\t1\t1"));
    EXPECT_TRUE(notice.startsWith(QStringLiteral("このファイルはプログラムとして実行される形式のため"))) << "the refusal is told";
    EXPECT_TRUE(offeredSaving);
}

TEST_F(StationParts, CompanionRequestsFindAPackedMail) {
    const QString archive = kWiredMsid + QStringLiteral(".lzh");
    struct Case {
        const char* line;
        // Judges the boxes and folders after the request, as the dispatch call's result is not
        // looked at.
        std::function<bool(kivotest::StationBoxes&)> done;
    };
    const Case cases[] = {
        {"Fl\t%1\t",
         [](kivotest::StationBoxes& b) {
             return b.box(MailBoxes::kPacked).cell(1, MailRow::kLastAccess) != QStringLiteral("未開封");
         }},
        {"Command\tREQ\t%1\tSETDATE",
         [](kivotest::StationBoxes& b) { return !b.folder().get(QStringLiteral("WORK/") + kWiredMsid + ".txt").isEmpty(); }},
        {"Command\tMOVE\t%1",
         [](kivotest::StationBoxes& b) {
             // The mail is already out of 受信, so row 1 there is the other mail. Its state must
             // stay empty, and the packed mail must stay where it is.
             return b.box(MailBoxes::kReceive).cell(1, MailRow::kState).isEmpty() &&
                    b.box(MailBoxes::kPacked).rowCount() == 1;
         }},
        {"Command\tDEL\t%1",
         [&archive](kivotest::StationBoxes& b) {
             // Row and archive have to move together: one row in the deleted box, none in 圧縮, and
             // the .lzh file in the deleted box's folder alone.
             return b.box(MailBoxes::kPacked).rowCount() == 0 && b.box(MailBoxes::kDeleted).rowCount() == 1 &&
                    b.filesIn(MailBoxes::kDeleted).contains(archive) &&
                    !b.filesIn(MailBoxes::kPacked).contains(archive);
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from empty boxes without the archive of the case before; otherwise row
        // 1 could be an older mail and the row counts would be off.
        for (const int box : {MailBoxes::kReceive, MailBoxes::kPacked, MailBoxes::kDeleted}) {
            boxes.box(box).clearRows();
            QFile::remove(MailBoxPath(box) + archive);
        }
        storeMail("From: taro@example.jp\r\nSubject: packed\r\n\r\nold mail\r\n", true);
        // Another mail in 受信, whose row a request for the packed one must not touch.
        boxes.box(MailBoxes::kReceive).setCell(boxes.box(MailBoxes::kReceive).addRow(QStringLiteral("new")),
                                               MailRow::kMessageId, QStringLiteral("other"));
        ASSERT_TRUE(boxes.filesIn(MailBoxes::kPacked).contains(archive));
        // The whole line goes to the dispatcher instead of command(), since the "Fl" line is not a
        // "Command" line.
        ProxyCompanion::CompanionLineDispatch(QString::fromUtf8(c.line).arg(kWiredMsid), 0, station.services());
        EXPECT_TRUE(c.done(boxes)) << c.line;
    }
}

// In automatic mode the status text reaches the mailbox window every minute;
// while there is no window, nothing of it may pile up.
TEST_F(StationParts, TheMailboxWindowStandInKeepsNothing) {
    // Bytes that glibc's malloc has handed out and not got back, so texts that were freed again do
    // not count.
    const auto used = [] { return qint64(mallinfo2().uordblks); };
    TreeModule::StatusMsgReset();
    const qint64 before = used();
    for (int i = 0; i < 100000; ++i) TreeModule::StatusMsgSet(0, QStringLiteral("メール受信中 %1").arg(i));
    // One MiB over 100000 texts allows about 10 bytes each. Most of the texts have 12 UTF-16
    // characters, 24 bytes, so keeping them would need some 2.4 MB and fail, while small one-time
    // allocations pass.
    EXPECT_LT(used() - before, qint64(1) << 20);
}

}  // namespace
