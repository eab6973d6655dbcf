// The mailbox window in-process: loaded hidden, 受信 open with its mails, a
// shown ISO-2022-JP mail stamped read, marked done and gone to 受信済; closing
// only hides it.
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/ui/window_routines.h"
#include "mailbox/ui/frame/mailbox_window_holder.h"
#include "mailbox/ui/frame/tree_form_window.h"
#include "platform/event_wait.h"
#include "mailbox/ui/view/mail_view_panes_widget.h"
#include "maillib/companions/main_options.h"
#include "proxy/core/work_lock.h"
#include "store/marks/mail_marks.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "tests/maillib/regist/station_boxes.h"
#include "tests/support/fake_clock.h"
#include "tests/store/store_ports_scope.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QTableView>
#include <QTextEdit>

namespace {

// A subject and a body in ISO-2022-JP: 家族のお知らせ / 明日は晴れです。駅で会いましょう。
const QByteArray kJisMail =
    "From: taro@example.jp\r\nTo: hanako@example.jp\r\n"
    "Subject: =?ISO-2022-JP?B?GyRCMkhCMiROJCpDTiRpJDsbKEI=?=\r\nDate: Mon, 14 Dec 2026 09:00:00 +0900\r\n"
    "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=ISO-2022-JP\r\nContent-Transfer-Encoding: 7bit\r\n\r\n"
    "\x1b$BL@F|$O@2$l$G$9!#1X$G2q$$$^$7$g$&!#\x1b(B\r\n";

struct WindowMail {
    const char* msid;
    const char16_t* title;
};
constexpr WindowMail kWindowMails[] = {{"KM0001", u"家族のお知らせ"}, {"KM0002", u"お弁当の注文"}};

class MailboxWindowFixture : public ::testing::Test {
protected:
    MailboxWindowFixture() {
        ProxyModule::EndingFlag = 0;
        ProxyModule::WorkLockReset();
        ProxyModule::WorkLockFree(0);
        for (const WindowMail& mail : kWindowMails) {
            Table& receive = boxes.box(MailBoxes::kReceive);
            const int row = receive.addRow(QString::fromUtf16(mail.title));
            receive.setCell(row, MailRow::kMessageId, QString::fromLatin1(mail.msid));
            receive.setCell(row, MailRow::kFrom, QStringLiteral("taro@example.jp"));
            receive.setCell(row, MailRow::kLastAccess, QStringLiteral("未開封"));
            boxes.folder().put(QStringLiteral("受信/") + QString::fromLatin1(mail.msid), kJisMail);
        }
    }
    ~MailboxWindowFixture() override { ProxyModule::EndingFlag = 0; }

    kivotest::StationBoxes boxes;
    TreeFormWindow window;
    kivotest::StorePortsScope ports{[this](StorePorts& p) { p.window = &window.form(); }};
};

TEST_F(MailboxWindowFixture, OpensReceiveShowsAMailAndMovesItWhenDone) {
    window.form().Load(0);
    EXPECT_FALSE(window.isVisible()) << "loaded hidden";
    EXPECT_TRUE(window.form().loaded());
    EXPECT_TRUE(window.folders().tree().text(1).startsWith(QStringLiteral("Kivo Mail[Ver")));
    EXPECT_EQ(window.form().shownNode(), window.boxNode(MailBoxes::kReceive));
    ASSERT_EQ(window.listView()->model()->rowCount(), 2);
    QStringList titles;
    for (int r = 0; r < 2; ++r) titles << window.listView()->model()->index(r, 0).data().toString();
    titles.sort();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("お弁当の注文"), QStringLiteral("家族のお知らせ")}));

    window.show();
    window.rowShow(1);
    EXPECT_TRUE(window.panes()->textPane()->toPlainText().contains(QStringLiteral("駅で会いましょう")))
        << window.panes()->textPane()->toPlainText().toStdString();
    const Table& receive = boxes.box(MailBoxes::kReceive);
    const QString shownId = window.shownList()->cell(1, MailRow::kMessageId);
    const int boxRow = LVBaseModule::FindRow(receive, MailRow::kMessageId, shownId, 0);
    ASSERT_GT(boxRow, 0);
    EXPECT_EQ(receive.cell(boxRow, MailRow::kLastAccess).size(), 19) << "stamped read";
    EXPECT_EQ(window.shownList()->cell(1, MailRow::kLastAccess), receive.cell(boxRow, MailRow::kLastAccess));

    TreeModule::MarkMailDone(shownId, boxRow);
    EXPECT_EQ(receive.rowCount(), 1);
    const Table& received = boxes.box(MailBoxes::kReceived);
    ASSERT_EQ(received.rowCount(), 1);
    EXPECT_EQ(received.cell(1, MailRow::kState), QStringLiteral("済"));
    EXPECT_TRUE(QFile::exists(MailBoxPath(MailBoxes::kReceived) + shownId));
    EXPECT_EQ(window.shownList()->rowCount(), 1) << "the shown list follows the move";

    // The close box hides; the window stays loaded.
    QCloseEvent close;
    QCoreApplication::sendEvent(&window, &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.form().loaded());
    window.form().Unload();
    EXPECT_FALSE(window.form().loaded());
}

// Midnight's range change, as the main window's minute work calls it through
// the store's window: the range captions move to the new day and an open
// range list is filled again; any other open list is left as it was.
TEST(MailboxWindowRangeChange, RenamesTheRangesAndRefillsAnOpenRangeList) {
    kivotest::StationBoxes boxes;
    ProxyModule::EndingFlag = 0;
    ProxyModule::WorkLockReset();
    ProxyModule::WorkLockFree(0);
    kivotest::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 0)));
    MailboxWindowHolder holder;
    kivotest::StorePortsScope ports{[&holder](StorePorts& p) { p.window = &holder; }};
    TreeModule::Window().treeRangeChange();  // not loaded: nothing, no window made
    EXPECT_EQ(holder.window(), nullptr);

    // Received after midnight by the new clock: in no list of the old day.
    Table& received = boxes.box(MailBoxes::kReceived);
    const int row = received.addRow(QStringLiteral("夜明けのメール"));
    received.setCell(row, MailRow::kMessageId, QStringLiteral("KM0101"));
    received.setCell(row, MailRow::kDate, QStringLiteral("2026/12/15 00:00:30"));

    struct RangeCase {
        const char* name;
        int openPosition;
        int rowsAfter;
    };
    const RangeCase cases[] = {
        {"received range open: refilled", FixedNodes::kReceivedRange, 1},
        {"sent range open: refilled from the sent side", FixedNodes::kSentRange, 0},
        {"受信済 open: left alone", FixedNodes::kReceived, 0},
    };
    for (const RangeCase& c : cases) {
        clock.set(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 0)));
        holder.Load(0);
        ASSERT_NE(holder.window(), nullptr) << c.name;
        TreeFormWindow& window = *holder.window();
        FolderTree& tree = window.folders().tree();
        const int rangeNode = tree.fixedIndex(FixedNodes::kReceivedRange);
        const QString oldCaption = tree.tag(rangeNode);
        window.nodeOpen(tree.fixedIndex(c.openPosition));
        const int rowsBefore = holder.shownList()->rowCount();
        if (c.openPosition != FixedNodes::kReceived) {
            EXPECT_EQ(rowsBefore, 0) << c.name;
        }

        clock.set(QDateTime(QDate(2026, 12, 15), QTime(0, 0, 5)));
        TreeModule::Window().treeRangeChange();
        EXPECT_EQ(tree.tag(rangeNode), window.folders().rangeCaption(QDate(2026, 12, 15))) << c.name;
        EXPECT_NE(tree.tag(rangeNode), oldCaption) << c.name;
        EXPECT_EQ(tree.tag(tree.fixedIndex(FixedNodes::kSentRange)), tree.tag(rangeNode)) << c.name;
        const int expected = c.openPosition == FixedNodes::kReceived ? rowsBefore : c.rowsAfter;
        EXPECT_EQ(holder.shownList()->rowCount(), expected) << c.name;
        holder.Unload();
    }
    ProxyModule::EndingFlag = 0;
}

TEST(MailboxWindowHolder, MadeAtTheLoadShownFromTheTrayRefreshedByF5) {
    kivotest::StationBoxes boxes;
    ProxyModule::EndingFlag = 0;
    ProxyModule::WorkLockReset();
    ProxyModule::WorkLockFree(0);
    MailboxWindowHolder holder;
    EXPECT_FALSE(holder.loaded());
    EXPECT_EQ(holder.Show(1), 0u) << "no window before the load";
    holder.Load(0);
    ASSERT_NE(holder.window(), nullptr);
    EXPECT_TRUE(holder.loaded());
    EXPECT_FALSE(holder.window()->isVisible());
    EXPECT_NE(holder.Show(1), 0u);
    EXPECT_TRUE(holder.window()->isVisible());

    // A mail filed behind the window's back shows after the refresh.
    boxes.box(MailBoxes::kReceive).addRow(QStringLiteral("後から届いたメール"));
    AllDEF::RefreshKeySend();
    EXPECT_TRUE(EventWait::until([&] { return holder.shownList()->rowCount() == 1; }, 5000));

    EXPECT_EQ(holder.Show(0), 0u);
    EXPECT_FALSE(holder.window()->isVisible());
    holder.Unload();
    EXPECT_FALSE(holder.loaded());
    AllDEF::RefreshKeySend();  // no window: nothing
    ProxyModule::EndingFlag = 0;
}

}  // namespace
