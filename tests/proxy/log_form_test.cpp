/*
 * Checks the communication log window. Lines added to a shared list with a tag show in a full list
 * that grows as they come, while the menu's filters fill a second list with a copy taken when the
 * filter is chosen. The account items of the menu are built from the registered account table and
 * the ids a callback reports as checked, and are built anew on request. Most cases drive the form
 * through its menu actions; the last two show it on an X display, one running the other in a child
 * program and judging its screenshot.
 */
#include "foundation/channel/comm_log_line.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "platform/event_wait.h"
#include "proxy/core/main_state.h"
#include "platform/event_wait.h"
#include "proxy/ui/log_form.h"
#include "tests/support/outside_tool.h"
#include "tests/support/helper_screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QScrollBar>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QWindow>

namespace {

class LogFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllDEF::SetTableColumns(TableKinds::kAcount, accounts);
        // Both accounts are named taro and differ in domain (cell 3) and id (cell 9); the menu
        // shows the domain and carries the id.
        for (const auto& [id, domain] : {std::pair{"0001", "example.jp"}, std::pair{"0002", "mail.example.com"}}) {
            const int row = accounts.addRow("taro");
            accounts.setCell(row, 3, domain);
            accounts.setCell(row, 9, id);
        }
        RegisterTable(7, &accounts);
        // The second argument is the line's tag: M_L_IN shows -1, M_L_POP3 shows -3, and the item
        // of account id 0002 shows 2.
        list.add("main 1", -1);
        list.add("pop3 server", -3);
        list.add("account 1", 1);
        list.add("smtp server", -4);
        list.add("account 2", 2);
        // The first callback is asked again at a rebuild of the menu, so a test changes checked
        // and rebuilds; the second counts how often the form releases the buttons.
        form = std::make_unique<LogForm>(list, [this] { return checked; }, [this] { ++released; });
    }
    void TearDown() override {
        MainRun::State().endingFlag = 1;  // let it unload
        form.reset();
        // The flag belongs to the whole process, so it goes back to 0 for the next test.
        MainRun::State().endingFlag = 0;
        // The registry holds a pointer to this fixture's table, which is about to be destroyed.
        RegisterTable(7, nullptr);
    }

    Table accounts;
    CommLogList list;
    // Four-digit ids run together without a separator: 0001 and 0002.
    QString checked = "00010002";
    int released = 0;
    std::unique_ptr<LogForm> form;
};

TEST_F(LogFormTest, FiltersAreSnapshotsOfOneSource) {
    form->M_L_POP3->trigger();
    EXPECT_EQ(form->shownLines(), QStringList({"pop3 server"}));
    EXPECT_TRUE(form->ComLogList->isHidden());
    // Reaches the source list at once, but the POP3 copy lacks it until the filter is chosen
    // again.
    list.add("pop3 later", -3);
    EXPECT_EQ(form->shownLines(), QStringList({"pop3 server"}));
    form->M_L_POP3->trigger();
    EXPECT_EQ(form->shownLines(), QStringList({"pop3 server", "pop3 later"}));
    form->M_L_IN->trigger();
    EXPECT_EQ(form->shownLines(), QStringList({"main 1"}));
    EXPECT_TRUE(form->M_L_IN->isChecked());
    EXPECT_FALSE(form->M_L_POP3->isChecked());
    form->M_L_ALL->trigger();
    // The five lines of SetUp and the one added above, which the full list took while it was
    // hidden.
    EXPECT_EQ(form->shownLines().size(), 6);
    EXPECT_TRUE(form->KindLogList->isHidden());
}

TEST_F(LogFormTest, AccountItemsCarryDomainsAndIdsAndRebuild) {
    // Two checked accounts make three entries, as the accounts' own items begin at index 1.
    ASSERT_EQ(form->M_L_Acount.size(), 3);
    EXPECT_EQ(form->M_L_Acount[1]->text(), "example.jp");
    EXPECT_EQ(form->M_L_Acount[2]->data().toString(), "0002");
    form->M_L_Acount[2]->trigger();
    EXPECT_EQ(form->shownLines(), QStringList({"account 2"}));
    EXPECT_EQ(form->currentTag(), "0002");
    checked = "0002";
    form->M_F_ReMenu->trigger();
    ASSERT_EQ(form->M_L_Acount.size(), 2);
    // The chosen account moved from index 2 to index 1 and kept its check: the choice follows the
    // id, not the position.
    EXPECT_TRUE(form->M_L_Acount[1]->isChecked());
}

TEST_F(LogFormTest, CopyTakesEveryShownLineWithCrLf) {
    form->CopyToClipboard();
    const QString text = QApplication::clipboard()->text();
    EXPECT_TRUE(text.startsWith("main 1\r\npop3 server\r\n"));
    // Five lines give five breaks, so the last line ends with CRLF too.
    EXPECT_EQ(text.count("\r\n"), 5);
}

TEST_F(LogFormTest, ClosingOnlyHidesAndReleasesTheButtons) {
    form->show();
    EXPECT_TRUE(form->close() == false || form->isHidden());
    EXPECT_TRUE(form->isHidden());
    EXPECT_EQ(released, 1);
}

TEST_F(LogFormTest, LinesShowWholeWithAHorizontalScrollBar) {
    form->resize(640, 360);
    form->show();
    // Qt lays out the rows and sets the scroll bar's range while handling events, so the
    // measurements below need this first.
    QApplication::processEvents();
    QListWidget* shown = form->ComLogList;
    EXPECT_EQ(shown->textElideMode(), Qt::ElideNone);
    // Short lines alone: the list still scrolls sideways over its extent.
    const QFontMetrics metrics(shown->font());
    EXPECT_GE(shown->visualItemRect(shown->item(0)).width(), metrics.horizontalAdvance(QString(168, QLatin1Char('W'))))
        << "the rows reach the extent of 168 letters W";
    EXPECT_TRUE(shown->horizontalScrollBar()->isVisible());
    EXPECT_GT(shown->horizontalScrollBar()->maximum(), 0);
    // A line longer than the extent, while the window is open.
    const QString longLine = QStringLiteral("長い行 ") + QString(300, QLatin1Char('x')) + QStringLiteral(" 終わり");
    list.add(longLine, -1);
    QApplication::processEvents();
    EXPECT_GE(shown->visualItemRect(shown->item(shown->count() - 1)).width(), metrics.horizontalAdvance(longLine))
        << "the long line is cut";
    form->M_L_IN->trigger();
    // main 1 and the long line both have the tag -1, so the row at index 1 is the long one.
    ASSERT_EQ(form->KindLogList->count(), 2);
    EXPECT_GE(form->KindLogList->visualItemRect(form->KindLogList->item(1)).width(),
              metrics.horizontalAdvance(longLine)) << "the filtered copy is cut";
}

// The list follows its last line: lines added while it is open, while it is
// hidden and while a filter shows the other list.
TEST_F(LogFormTest, TheListFollowsItsLastLine) {
    QListWidget* shown = form->ComLogList;
    // The last row is in sight when it lies wholly inside the viewport. Waiting events are handled
    // first, as the scroll to the end may be among them.
    const auto lastInSight = [&] {
        QApplication::processEvents();
        const QRect last = shown->visualItemRect(shown->item(shown->count() - 1));
        return last.top() >= 0 && last.bottom() <= shown->viewport()->height();
    };
    form->resize(640, 360);
    form->show();
    // 200 rows cannot fit in a window 360 pixels high, so the check fails unless the list has
    // scrolled.
    for (int i = 0; i < 200; ++i) list.add(QStringLiteral("open %1").arg(i), -1);
    EXPECT_TRUE(lastInSight()) << "lines added while open";
    form->hide();
    for (int i = 0; i < 200; ++i) list.add(QStringLiteral("hidden %1").arg(i), -1);
    QApplication::processEvents();
    form->show();
    EXPECT_TRUE(lastInSight()) << "lines added while hidden";
    form->M_L_POP3->trigger();
    for (int i = 0; i < 200; ++i) list.add(QStringLiteral("filtered %1").arg(i), -1);
    QApplication::processEvents();
    form->M_L_ALL->trigger();
    EXPECT_TRUE(lastInSight()) << "lines added under a filter";
}

TEST_F(LogFormTest, ALineBreakInsideAnEngineLineShowsAsAMark) {
    list.add(CommLogLine::EngineItem(QTime(12, 0), 3, "R=[USER taro\r\n]"), 1);
    list.add("bare\nbreak", 1);
    const QStringList lines = form->shownLines();
    // Index 5 follows the five lines of SetUp. CR and LF together become one mark, and so does the
    // bare LF in the next line.
    EXPECT_TRUE(lines[5].endsWith(QStringLiteral("R=[USER taro\u21b5]"))) << lines[5].toStdString();
    EXPECT_EQ(lines[6], QStringLiteral("bare\u21b5break"));
}

TEST_F(LogFormTest, AccountsOfOneDomainAreToldApart) {
    const int row = accounts.addRow("jiro");
    accounts.setCell(row, 3, "example.jp");
    accounts.setCell(row, 9, "0003");
    checked = "000100020003";
    form->Make_LogMenu();
    QStringList captions;
    for (int i = 1; i < form->M_L_Acount.size(); ++i) captions << form->M_L_Acount[i]->text();
    // Two accounts now share example.jp, so both captions add the account name; mail.example.com
    // is still the only one of its domain and stays bare.
    EXPECT_EQ(captions, QStringList({"example.jp (taro)", "mail.example.com", "example.jp (jiro)"}));
}

// The real window under Xvfb: a screenshot of it is not blank, and its long
// lines scroll sideways.
TEST(LogFormScreenTest, ShowsUnderXvfb) {
    KIVO_SKIP_WITHOUT_TOOL("Xvfb");
    KIVO_SKIP_WITHOUT_TOOL("openbox");
    KIVO_SKIP_WITHOUT_TOOL("xwd");
    kivotest::XvfbDisplay display(QStringLiteral("800x600x24"));
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb gave no display number";
    ASSERT_TRUE(display.startWindowManager()) << "openbox did not take the screen";
    QTemporaryDir dir;
    int exitCode = -1;
    QString output;
    // The child runs the HelperWindow case below, which builds its own form and saves the picture
    // under this path; exitCode brings back a check that failed there.
    const QImage image = kivotest::HelperScreenshot(display, "LogFormScreenTest.HelperWindow", dir.filePath("log.png"),
                                                    &exitCode, &output);
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    ASSERT_FALSE(image.isNull());
    // A blank window has one colour, so the grid must meet more than a plain window on a plain
    // ground.
    EXPECT_GT(kivotest::ColoursOnGrid(image), 2);
}

// Runs inside the child above, on the X display.
TEST(LogFormScreenTest, HelperWindow) {
    QString target;
    // "--screenshot=" is 13 characters long, so mid(13) leaves the path.
    for (const QString& a : QCoreApplication::arguments())
        if (a.startsWith("--screenshot=")) target = a.mid(13);
    // An ordinary run of the tests passes no such argument, and the case skips itself.
    if (target.isEmpty()) GTEST_SKIP() << "run by ShowsUnderXvfb";
    CommLogList list;
    for (int i = 0; i < 20; ++i) list.add(CommLogLine::MainItem(QTime(12, 0, i), QStringLiteral("UidlChk\t%1 受信").arg(i)), -1);
    list.add(CommLogLine::EngineItem(QTime(12, 1), 3, "R=[+OK POP3 サーバー準備完了\r\n]"), 1);
    list.add(QStringLiteral("12:01:00.000->[3]:") + QStringLiteral("とても長い行の続き ").repeated(20) + "end", 1);
    LogForm form(list, [] { return QString(); }, [] {});
    form.resize(640, 360);
    form.show();
    // A window that is not yet exposed has nothing drawn to capture; the 300 ms after it leave
    // time for the painting to reach the display.
    ASSERT_TRUE(EventWait::until([&] { return form.windowHandle() && form.windowHandle()->isExposed(); }, 10000));
    EventWait::pumpFor(300);
    EXPECT_TRUE(form.ComLogList->horizontalScrollBar()->isVisible());
    ASSERT_TRUE(kivotest::SaveServerShot(form.winId(), target));
}

}  // namespace
