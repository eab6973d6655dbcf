// The chart window: a picked bar lists its mails for the pop-up notifier,
// the period dialog refuses a 0, the window keeps its loaded flag, and a
// month chart with Japanese labels is readable on a real display.
#include "settings/ui/chart_form.h"
#include "settings/ui/chart_set_form.h"
#include "settings/ui/up_down_field.h"

#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table_file.h"
#include "foundation/ui/msg_form.h"
#include "platform/event_wait.h"
#include "settings/chart/chart_periods.h"
#include "settings/chart/chart_set.h"
#include "settings/windows/settings_windows.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/settings/chart_station.h"
#include "tests/support/fake_clock.h"
#include "tests/support/modal_driver.h"
#include "tests/support/outside_tool.h"
#include "tests/support/x_screen.h"
#include "tests/support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QWindow>

namespace {

// Sets up five mails that are counted, one of them without its file, together with a main side
// that records what reaches the pop-up notifier. Picking a bar therefore shows in three places:
// the list file, the status bar and the line sent.
class ChartPickTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test waits for lines on
        // a slot that is not held.
        ASSERT_TRUE(main.holdsSlot());
        const QString today = QStringLiteral("2025/02/15 09:00:00");
        station.add({MailBoxes::kReceive, "pick1", today, "0001", "", "", ""});
        station.add({MailBoxes::kReceived, "pick2", today, "0002", "", "", ""});
        station.add({MailBoxes::kPacked, "pick3", today, "0001", "", "", "1"});
        station.add({MailBoxes::kReceived, "older", "2025/02/14 09:00:00", "0001", "", "", ""});
        station.add({MailBoxes::kReceived, "nofile", today, "0001", "", "", ""});
        // The station has just written this file. Removing it leaves a mail that is counted from
        // its row but can't be listed.
        QFile::remove(MailBoxPath(MailBoxes::kReceived) + "nofile");
        request.range = ChartModule::kUnitDays;
        request.mode = ChartModule::ChartRules::kUserList;
        request.id = QStringLiteral("0001");
        request.title = QStringLiteral("太郎");
    }

    // The rows of "chartlist.inf" by their ﾒｯｾｰｼﾞID.
    static QStringList ListedMsids() {
        Table list;
        AllDEF::SetTableColumns(TableKinds::kMail, list);
        LVBaseModule::LoadTableFile(list, WorkFolder() + "chartlist.inf", 0, 0);
        QStringList out;
        for (int row = 1; row <= list.rowCount(); ++row) out << list.cell(row, MailRow::kMessageId);
        // Sorted, so that the tests do not depend on the order in which the boxes are read.
        out.sort();
        return out;
    }

    // The boxes first: the main side's program folder (and its channel)
    // is the one the pop-up notifier inherits.
    kivotest::ChartStation station;
    kivotest::MainSide main;
    kivotest::FakeClock clock{QDateTime(QDate(2025, 2, 15), QTime(12, 0))};
    ChartModule::ChartRequest request;
};

// Series 1 lists every counted mail of the period, series 2 only the
// selected ones; a mail without its file is left out.
TEST_F(ChartPickTest, APickedBarListsItsMailsForThePopUp) {
    ChartForm form;
    form.request = request;
    form.mStart();
    // Today has pick1, pick2, pick3 and nofile, so the whole series shows 4 although only three
    // mails are listed. User 0001 owns three of those four and also older, which gives the
    // selected total 4 of 5. Point 2 is the day before, with older alone.
    struct Case {
        int series;
        int point;
        QStringList listed;
        const char* status;
    } cases[] = {
        {1, 1, {"pick1", "pick2", "pick3"}, "太郎-2025/02/15[土] ＝ [4] [4/5]"},
        {2, 1, {"pick1", "pick3"}, "太郎-2025/02/15[土] ＝ [3] [4/5]"},
        {2, 2, {"older"}, "太郎-2025/02/14[金] ＝ [1] [4/5]"},
    };
    int lines = 0;
    for (const Case& c : cases) {
        form.pointPicked(c.series, c.point);
        EXPECT_EQ(ListedMsids(), c.listed) << c.series << "/" << c.point;
        EXPECT_EQ(form.StatusBar1->currentMessage(), QString::fromUtf8(c.status));
        // Lines taken by the slot add up, so the n-th pick waits for the n-th line. Waiting in
        // each round also makes sure that one line is sent for each pick, even though the list
        // file is the same one every time.
        ASSERT_TRUE(main.waitTook(SlotPopUp, ++lines));
    }
    const QString file = WorkFolder() + "chartlist.inf";
    // The first line belongs to the first case, so its label is the one of series 1 at today's
    // bar.
    EXPECT_EQ(main.took(SlotPopUp).first(), "PopUp\t" + file + "\t" + WorkFolder() +
                                               "\t1111\t0\t-1\t1\t30\t太郎-2025/02/15[土]-");
}

// The chart's own point event reaches the same pick.
TEST_F(ChartPickTest, ClickingABarOfTheChartPicksIt) {
    ChartForm form;
    form.request = request;
    form.mStart();
    // An empty chart gives a null series here, and the check below then stops the test before the
    // pointer is used.
    auto* series = qobject_cast<QBarSeries*>(form.MSChart1->chart()->series().value(0));
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->count(), 2);
    // The chart counts bar sets and bars from 0: set 0 is the whole series and bar 0 is today,
    // while bar 1 of set 1 holds only older.
    EXPECT_EQ(series->barSets()[0]->at(0), 4);
    EXPECT_EQ(series->barSets()[1]->at(1), 1);
    // Set 1 and bar 0 of the chart stand for series 2 and point 1 of the pick, hence the same list
    // as in the second case above.
    emit series->barSets()[1]->clicked(0);
    EXPECT_EQ(ListedMsids(), (QStringList{"pick1", "pick3"}));
    EXPECT_TRUE(main.waitTook(SlotPopUp, 1));
}

// The loaded flag and the closer the main program's shut-down uses.
TEST(ChartFormLife, TheShutDownClosesTheOpenWindow) {
    kivotest::StationBoxes boxes;
    ChartModule::ChartRequest request;
    request.title = QStringLiteral("受信");
    // A QPointer turns null when the window is destroyed, which makes the end of the window
    // visible below.
    QPointer<ChartForm> form = ChartForm::ShowChart(request);
    EXPECT_EQ(SettingsWindows::ChartFormLoaded, -1);
    EXPECT_EQ(ChartForm::ShowChart(request), form.data()) << "a second request recounts the open window";
    SettingsWindows::UnloadLoaded();
    // The window may go only once events are handled, so the test runs the event loop for up to
    // three seconds instead of checking at once.
    EventWait::until([&] { return form.isNull(); }, 3000);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(SettingsWindows::ChartFormLoaded, 0);
}

// ３次元 is kept when the window closes and chosen again at the next one.
TEST(ChartFormLife, TheDisplayModeOutlivesTheWindow) {
    kivotest::StationBoxes boxes;
    ChartModule::ChartRequest request;
    {
        auto* form = ChartForm::ShowChart(request);
        form->TypeOption[1]->click();
        EXPECT_EQ(form->displayMode(), 1);
        form->close();
    }
    // The first window must be gone before the next request; a window still open would be handed
    // back, and the test would prove nothing about a new one.
    EventWait::until([] { return ChartForm::Current() == nullptr; }, 3000);
    auto* again = ChartForm::ShowChart(request);
    EXPECT_TRUE(again->TypeOption[1]->isChecked());
    // The mode is kept beyond the window, so it is set back for the tests that follow.
    again->TypeOption[0]->click();
    again->close();
    EventWait::until([] { return ChartForm::Current() == nullptr; }, 3000);
}

TEST(ChartPeriodsSet, AZeroLengthIsRefused) {
    // Text is read as a leading number: " 12x" gives 12 and "abc" gives 0. Values are then held
    // between 1 and 999, so 1000 becomes 999 and -3 becomes 1, but a 0 is refused and not raised
    // to 1. One 0 refuses all three fields: with 7, 4 and 0 the 7 is not stored either.
    struct Case {
        std::array<QString, 3> typed;
        bool refused;
        ChartPeriodCounts stored;
    } cases[] = {
        {{"7", "4", "24"}, false, {7, 4, 24}},
        {{"0", "4", "24"}, true, {30, 15, 12}},
        {{"7", "4", "0"}, true, {30, 15, 12}},
        {{"7", "abc", "3"}, true, {30, 15, 12}},
        {{" 12x", "1000", "-3"}, false, {12, 999, 1}},
    };
    for (const Case& c : cases) {
        // Starting from the defaults makes a refused case recognisable by 30, 15 and 12.
        ChartModule::ChartPeriods() = ChartPeriodCounts{};
        const QString answer = ChartModule::ChartPeriodsStore(c.typed);
        EXPECT_EQ(answer, c.refused ? QStringLiteral("０を設定することは出来ません！") : QString()) << c.typed[0].toStdString();
        const ChartPeriodCounts& now = ChartModule::ChartPeriods();
        EXPECT_EQ(now.days, c.stored.days);
        EXPECT_EQ(now.weeks, c.stored.weeks);
        EXPECT_EQ(now.months, c.stored.months);
    }
    ChartModule::ChartPeriods() = ChartPeriodCounts{};
}

// The dialog tells the refusal, stays open, and stores on a second 確定.
TEST(ChartPeriodsSet, TheDialogStaysOpenAfterTheRefusal) {
    ChartModule::ChartPeriods() = ChartPeriodCounts{};
    QString told;
    // Starts at another value than the expected one, so the -1 can only come from the dialog.
    qint16 result = 1;
    // Must be set before the dialog is opened, since Open returns only after the dialog has
    // closed.
    kivotest::OnNextModal([&](QWidget* modal) {
        auto* form = qobject_cast<ChartSetForm*>(modal);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Text1[1]->field->text(), "15");
        form->Text1[1]->field->setText(QStringLiteral("0"));
        // The message box is modal as well and appears during the click, so its handler has to be
        // in place first. Closing the box lets the click return to this handler.
        kivotest::OnNextModal([&](QWidget* box) {
            if (auto* msg = qobject_cast<MsgForm*>(box)) told = msg->message();
            box->close();
        });
        form->EXE_Com->click();
        EXPECT_TRUE(form->isVisible());
        // The field still holds the refused 0. A step down from there lands on 1, a value the
        // second click can store.
        form->Text1[1]->step(-1);
        EXPECT_EQ(form->Text1[1]->field->text(), "1") << "the arrows stop at 1";
        form->EXE_Com->click();
    });
    result = ChartSetForm::Open();
    EXPECT_EQ(told, QStringLiteral("０を設定することは出来ません！"));
    EXPECT_EQ(result, -1);
    EXPECT_EQ(ChartModule::ChartPeriods().weeks, 1);
    ChartModule::ChartPeriods() = ChartPeriodCounts{};
}

// A month chart of a small station on a real display.
TEST(ChartOnADisplay, AMonthChartShowsUnderXvfb) {
    KIVO_SKIP_WITHOUT_TOOL("Xvfb");
    KIVO_SKIP_WITHOUT_TOOL("openbox");
    KIVO_SKIP_WITHOUT_TOOL("xwd");
    kivotest::XvfbDisplay display(QStringLiteral("1024x768x24"));
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb gave no display number";
    ASSERT_TRUE(display.startWindowManager()) << "openbox did not take the screen";
    QTemporaryDir dir;
    const QString png = dir.filePath("chart.png");
    // Runs the test HelperWindow in a child process on the new display, because this process
    // already has its own Qt platform. The text returned is empty on success.
    const QString failed = display.runShotHelper(QStringLiteral("ChartOnADisplay.HelperWindow"), png);
    EXPECT_TRUE(failed.isEmpty()) << failed.toStdString();
    QImage image(png);
    ASSERT_FALSE(image.isNull());
    // Keeps both pictures for a look by eye when the variable names a target file.
    if (qEnvironmentVariableIsSet("KIVO_KEEP_SHOT")) {
        image.save(qEnvironmentVariable("KIVO_KEEP_SHOT"));
        QImage(png + ".3d.png").save(qEnvironmentVariable("KIVO_KEEP_SHOT") + ".3d.png");
    }
    // The blue of series 1 and the cyan of series 2 are drawn.
    QSet<QRgb> colours;
    // The mask drops the alpha byte, so the colours can be compared as plain RGB values.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y) & 0xFFFFFF);
    EXPECT_TRUE(colours.contains(0x0000FF));
    EXPECT_TRUE(colours.contains(0x00FFFF));
}

// Runs inside the child above, on the X display.
TEST(ChartOnADisplay, HelperWindow) {
    QString target;
    for (const QString& a : QCoreApplication::arguments())
        if (a.startsWith("--screenshot=")) target = a.mid(13);
    if (target.isEmpty()) GTEST_SKIP() << "run by AMonthChartShowsUnderXvfb";
    kivotest::ChartStation station;
    kivotest::FakeClock clock{QDateTime(QDate(2025, 2, 15), QTime(12, 0))};
    // The tenth exists in every month, so stepping back by months never shifts the day. The
    // formula gives bars of different height: 3 mails for m = 0 and 10 for m = 1. Odd n belong to
    // user 0001, so the selected series stays below the whole one in each month.
    for (int m = 0; m < 12; ++m) {
        const QDate day = QDate(2025, 2, 10).addMonths(-m);
        for (int n = 0; n <= (m * 7) % 9 + 2; ++n)
            station.add({n % 3 ? MailBoxes::kReceived : MailBoxes::kReceive, QStringLiteral("m%1-%2").arg(m).arg(n),
                         day.toString("yyyy/MM/dd 10:00:00"), n % 2 ? "0001" : "0002", "", "", ""});
    }
    ChartModule::ChartRequest request;
    request.range = ChartModule::kUnitMonths;
    request.mode = ChartModule::ChartRules::kUserList;
    request.id = QStringLiteral("0001");
    request.title = QStringLiteral("ユーザー：山田太郎");
    ChartForm form;
    form.request = request;
    form.mStart();
    form.statusBarMsgSet(1, 2);
    form.resize(800, 560);
    // The picture is taken from the X server, which has nothing to give before the window is
    // exposed. The pause after it leaves time for painting.
    ASSERT_TRUE(EventWait::until([&] { return form.windowHandle() && form.windowHandle()->isExposed(); }, 10000));
    EventWait::pumpFor(500);
    ASSERT_TRUE(kivotest::SaveServerShot(form.winId(), target));
    form.setDisplayMode(1);
    EventWait::pumpFor(200);
    ASSERT_TRUE(kivotest::SaveServerShot(form.winId(), target + QStringLiteral(".3d.png")));
    form.setDisplayMode(0);
}

}  // namespace
