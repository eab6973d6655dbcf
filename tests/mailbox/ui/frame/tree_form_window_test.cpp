// The mailbox window in-process: loaded hidden, 受信 open with its mails, a
// shown ISO-2022-JP mail stamped read, marked done and gone to 受信済; closing
// only hides it.
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "mailbox/ui/frame/tree_form_window.h"
#include "mailbox/ui/view/mail_view_panes_widget.h"
#include "maillib/companions/main_options.h"
#include "proxy/core/work_lock.h"
#include "store/marks/mail_marks.h"
#include "tests/maillib/regist/station_boxes.h"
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
    EXPECT_TRUE(window.nodes().text(1).startsWith(QStringLiteral("Kivo Mail[Ver")));
    EXPECT_EQ(window.form().shownNode(), window.boxNode(MailBoxes::kReceive));
    ASSERT_EQ(window.listView()->model()->rowCount(), 2);
    EXPECT_EQ(window.listView()->model()->index(0, 0).data().toString(), QStringLiteral("家族のお知らせ"));

    window.show();
    window.rowShow(1);
    EXPECT_TRUE(window.panes()->textPane()->toPlainText().contains(QStringLiteral("駅で会いましょう")))
        << window.panes()->textPane()->toPlainText().toStdString();
    const Table& receive = boxes.box(MailBoxes::kReceive);
    EXPECT_EQ(receive.cell(1, MailRow::kLastAccess).size(), 19) << "stamped read";
    EXPECT_EQ(window.shownList()->cell(1, MailRow::kLastAccess), receive.cell(1, MailRow::kLastAccess));

    TreeModule::MarkMailDone(QStringLiteral("KM0001"), 1);
    EXPECT_EQ(receive.rowCount(), 1);
    const Table& received = boxes.box(MailBoxes::kReceived);
    ASSERT_EQ(received.rowCount(), 1);
    EXPECT_EQ(received.cell(1, MailRow::kState), QStringLiteral("済"));
    EXPECT_TRUE(QFile::exists(MailBoxPath(MailBoxes::kReceived) + QStringLiteral("KM0001")));

    // The close box hides; the window stays loaded.
    QCloseEvent close;
    QCoreApplication::sendEvent(&window, &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.form().loaded());
    window.form().Unload();
    EXPECT_FALSE(window.form().loaded());
}

}  // namespace
