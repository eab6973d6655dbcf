// The mailbox window over mail the real programs received: KivoMail and
// KivoSock fetch two Japanese mails from Dovecot, the station ends, and the
// window, driven in-process over the station's folder, opens 受信, shows a
// mail and marks it done; the two index files then hold exactly the rows
// they should, byte for byte.
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "mailbox/ui/frame/tree_form_window.h"
#include "mailbox/ui/view/mail_view_panes_widget.h"
#include "maillib/companions/main_options.h"
#include "store/marks/mail_marks.h"
#include "tests/proxy/receive/receive_road_fixture.h"
#include "tests/store/store_ports_scope.h"

#include <QTableView>
#include <QTextEdit>

#include <array>
#include <memory>

namespace {

using namespace receiveroad;

class MailboxWindowRoad : public ReceiveRoadTest {
protected:
    // The mail boxes as the station left them, registered for the window.
    void LoadBoxes() {
        for (int box = 0; box <= MailBoxes::kLastMail; ++box) {
            tables[size_t(box)] = std::make_unique<Table>();
            AllDEF::SetTableColumns(TableKinds::kMail, *tables[size_t(box)]);
            LVBaseModule::LoadTableFile(*tables[size_t(box)], TableFileName(box), 100, 0);
            RegisterTable(box, tables[size_t(box)].get());
            TableChangedFlags[box] = 0;
        }
    }
    void TearDown() override {
        ReceiveRoadTest::TearDown();
        for (int box = 0; box <= MailBoxes::kLastMail; ++box) RegisterTable(box, nullptr);
        MainRun::State().endingFlag = 0;
    }
    // The bytes an index file of these rows has.
    QByteArray IndexBytes(const Table& rows) const {
        const QString path = folder.file(QStringLiteral("expected.inf"));
        EXPECT_TRUE(LVBaseModule::SaveTableFile(rows, path, 1, -1));
        return folder.get(QStringLiteral("expected.inf"));
    }

    std::array<std::unique_ptr<Table>, MailBoxes::kLastMail + 1> tables;
};

TEST_F(MailboxWindowRoad, ReceivedMailIsShownReadAndMovedToReceived) {
    for (int i = 1; i <= 2; ++i) dovecot.addMail(QStringLiteral("taro"), JisMail(i));
    ASSERT_TRUE(dovecot.start());
    Accounts();
    ASSERT_TRUE(Start());
    Receive();
    ASSERT_TRUE(EventWait::until([&] { return dovecot.mailCountOf("taro") == 0; }, kRunMs)) << dovecot.log().toStdString();
    ASSERT_TRUE(EventWait::until([&] { return StoredCount() == 2; }, 10000));
    ::kill(pid_t(station.processId()), SIGTERM);
    ASSERT_TRUE(station.waitForExit(30000));

    LoadBoxes();
    Table& receive = *tables[MailBoxes::kReceive];
    ASSERT_EQ(receive.rowCount(), 2);
    TreeFormWindow window;
    kivotest::StorePortsScope ports{[&](StorePorts& p) { p.window = &window.form(); }};
    window.form().Load(0);
    // The list the load leaves to fill, filled as the window's first show fills it.
    window.form().ShownListFill();
    ASSERT_EQ(window.listView()->model()->rowCount(), 2);
    EXPECT_EQ(window.shownList()->cell(1, MailRow::kTitle), QStringLiteral("家族のお知らせ"));

    window.rowShow(1);
    EXPECT_TRUE(window.panes()->textPane()->toPlainText().contains(QStringLiteral("駅で会いましょう")));
    const QString msid = window.shownList()->cell(1, MailRow::kMessageId);
    // The shown mail first in the box table: the index rows are checked in order.
    const int shownAt = LVBaseModule::FindRow(receive, MailRow::kMessageId, msid, 0);
    ASSERT_GT(shownAt, 0);
    const int other = 3 - shownAt;
    ASSERT_EQ(receive.cell(shownAt, MailRow::kLastAccess).size(), 19);

    // What the two index files must hold after the move.
    Table left, moved;
    AllDEF::SetTableColumns(TableKinds::kMail, left);
    AllDEF::SetTableColumns(TableKinds::kMail, moved);
    const int keep = left.addRow(receive.cell(other, 0));
    const int done = moved.addRow(receive.cell(shownAt, 0));
    for (int c = 1; c < MailRow::kColumns; ++c) {
        left.setCell(keep, c, receive.cell(other, c));
        moved.setCell(done, c, receive.cell(shownAt, c));
    }
    moved.setCell(done, MailRow::kState, QStringLiteral("済"));
    moved.setCell(done, MailRow::kOriginalBox, QStringLiteral(" 1"));

    TreeModule::MarkMailDone(msid, shownAt);
    TreeModule::RecvListSave(-1);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("受信/") + msid)));
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("受信済/") + msid)));
    EXPECT_EQ(folder.get(QStringLiteral("受信/RecvMail.inf")), IndexBytes(left));
    EXPECT_EQ(folder.get(QStringLiteral("受信済/RecvedMail.inf")), IndexBytes(moved))
        << Cp932::decode(folder.get(QStringLiteral("受信済/RecvedMail.inf"))).toStdString() << "\n"
        << Cp932::decode(IndexBytes(moved)).toStdString();
    window.form().Unload();
}

}  // namespace
