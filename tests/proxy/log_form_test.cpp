#include "foundation/channel/comm_log_line.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "platform/event_wait.h"
#include "proxy/core/main_state.h"
#include "proxy/ui/log_form.h"
#include "tests/support/outside_tool.h"
#include "tests/support/xvfb_server.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QWindow>

namespace {

class LogFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllDEF::SetTableColumns(TableKinds::kAcount, accounts);
        for (const auto& [id, domain] : {std::pair{"0001", "example.jp"}, std::pair{"0002", "mail.example.com"}}) {
            const int row = accounts.addRow("taro");
            accounts.setCell(row, 3, domain);
            accounts.setCell(row, 9, id);
        }
        RegisterTable(7, &accounts);
        list.add("main 1", -1);
        list.add("pop3 server", -3);
        list.add("account 1", 1);
        list.add("smtp server", -4);
        list.add("account 2", 2);
        form = std::make_unique<LogForm>(list, [this] { return checked; }, [this] { ++released; });
    }
    void TearDown() override {
        ProxyModule::EndingFlag = 1;  // let it unload
        form.reset();
        ProxyModule::EndingFlag = 0;
        RegisterTable(7, nullptr);
    }

    Table accounts;
    CommLogList list;
    QString checked = "00010002";
    int released = 0;
    std::unique_ptr<LogForm> form;
};

TEST_F(LogFormTest, FiltersAreSnapshotsOfOneSource) {
    form->M_L_POP3->trigger();
    EXPECT_EQ(form->shownLines(), QStringList({"pop3 server"}));
    EXPECT_TRUE(form->ComLogList->isHidden());
    list.add("pop3 later", -3);
    EXPECT_EQ(form->shownLines(), QStringList({"pop3 server"}));
    form->M_L_POP3->trigger();
    EXPECT_EQ(form->shownLines(), QStringList({"pop3 server", "pop3 later"}));
    form->M_L_IN->trigger();
    EXPECT_EQ(form->shownLines(), QStringList({"main 1"}));
    EXPECT_TRUE(form->M_L_IN->isChecked());
    EXPECT_FALSE(form->M_L_POP3->isChecked());
    form->M_L_ALL->trigger();
    EXPECT_EQ(form->shownLines().size(), 6);
    EXPECT_TRUE(form->KindLogList->isHidden());
}

TEST_F(LogFormTest, AccountItemsCarryDomainsAndIdsAndRebuild) {
    ASSERT_EQ(form->M_L_Acount.size(), 3);
    EXPECT_EQ(form->M_L_Acount[1]->text(), "example.jp");
    EXPECT_EQ(form->M_L_Acount[2]->data().toString(), "0002");
    form->M_L_Acount[2]->trigger();
    EXPECT_EQ(form->shownLines(), QStringList({"account 2"}));
    EXPECT_EQ(form->currentTag(), "0002");
    checked = "0002";
    form->M_F_ReMenu->trigger();
    ASSERT_EQ(form->M_L_Acount.size(), 2);
    EXPECT_TRUE(form->M_L_Acount[1]->isChecked());
}

TEST_F(LogFormTest, CopyTakesEveryShownLineWithCrLf) {
    form->CopyToClipboard();
    const QString text = QApplication::clipboard()->text();
    EXPECT_TRUE(text.startsWith("main 1\r\npop3 server\r\n"));
    EXPECT_EQ(text.count("\r\n"), 5);
}

TEST_F(LogFormTest, ClosingOnlyHidesAndReleasesTheButtons) {
    form->show();
    EXPECT_TRUE(form->close() == false || form->isHidden());
    EXPECT_TRUE(form->isHidden());
    EXPECT_EQ(released, 1);
}

// The real window under Xvfb: a screenshot of it is not blank.
TEST(LogFormScreenTest, ShowsUnderXvfb) {
    KIVO_SKIP_WITHOUT_TOOL("Xvfb");
    kivotest::XvfbServer server;
    ASSERT_TRUE(server.start(QStringLiteral("800x600x24"))) << server.why().toStdString();
    QTemporaryDir dir;
    QProcess shot;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", server.display());
    env.insert("QT_QPA_PLATFORM", "xcb");
    shot.setProcessEnvironment(env);
    const QString png = dir.filePath("log.png");
    shot.start(QCoreApplication::applicationFilePath(),
               {"--gtest_filter=LogFormScreenTest.HelperWindow", "--screenshot=" + png});
    ASSERT_TRUE(shot.waitForFinished(30000));
    EXPECT_EQ(shot.exitCode(), 0) << shot.readAllStandardOutput().toStdString();
    QImage image(png);
    ASSERT_FALSE(image.isNull()) << shot.readAllStandardOutput().toStdString();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 2);
}

// Runs inside the child above, on the X display.
TEST(LogFormScreenTest, HelperWindow) {
    QString target;
    for (const QString& a : QCoreApplication::arguments())
        if (a.startsWith("--screenshot=")) target = a.mid(13);
    if (target.isEmpty()) GTEST_SKIP() << "run by ShowsUnderXvfb";
    CommLogList list;
    for (int i = 0; i < 20; ++i) list.add(CommLogLine::MainItem(QTime(12, 0, i), QStringLiteral("UidlChk\t%1 受信").arg(i)), -1);
    LogForm form(list, [] { return QString(); }, [] {});
    form.show();
    ASSERT_TRUE(EventWait::until([&] { return form.windowHandle() && form.windowHandle()->isExposed(); }, 10000));
    ASSERT_TRUE(form.grab().save(target));
}

}  // namespace
