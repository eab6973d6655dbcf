// Counting mail for the chart: periods of each unit, the selection rules,
// the directions of the boxes, and the status texts.
#include "settings/chart/chart_count.h"
#include "settings/chart/chart_periods.h"

#include "tests/settings/chart_station.h"
#include "tests/support/fake_clock.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

using ChartModule::ChartCount;
using ChartModule::ChartCounts;
using ChartModule::ChartRequest;
using ChartModule::ChartSelection;
using kivotest::ChartMail;

// The period a mail was counted in by series s (0-based), -1 when not.
int PeriodOf(const ChartCounts& counts, int series, const QString& msid) {
    // Series and periods both count from 0 here, with period 0 the newest.
    for (const auto& entry : counts.lists[size_t(series)])
        if (entry.msid == msid) return entry.period;
    return -1;
}

// A set ignores order and repeats, so comparisons made with it prove which mails were listed, not
// how often.
QSet<QString> MsidsOf(const ChartCounts& counts, int series) {
    QSet<QString> out;
    for (const auto& entry : counts.lists[size_t(series)]) out.insert(entry.msid);
    return out;
}

// The period lengths are one program-wide setting, so they are put back to their defaults both
// before and after a test; otherwise a changed length would alter the row counts expected here.
// The clock is held at noon of a Saturday, which fixes the labels and the week borders.
class ChartCountTest : public ::testing::Test {
protected:
    void SetUp() override { ChartModule::ChartPeriods() = ChartPeriodCounts{}; }
    void TearDown() override { ChartModule::ChartPeriods() = ChartPeriodCounts{}; }

    kivotest::ChartStation station;
    kivotest::FakeClock clock{QDateTime(QDate(2025, 2, 15), QTime(12, 0))};
};

// The month unit with the clock in 2025/02: both ends of the month share row
// 1, the same month a year back is row 13, March of last year row 12.
TEST_F(ChartCountTest, MonthsCountCalendarMonthsBackFromTheClock) {
    // Rows are 1-based as in the labels: 2025/02 is row 1, 2025/01 row 2 and 2024/12 row 3. The
    // default of twelve months gives thirteen rows, because the current month is counted in
    // addition, so 2024/02 is the last one and 2024/01 falls out. A month ahead of the clock and
    // an empty date are not counted, while a weekday in brackets inside the date does no harm.
    struct Case {
        const char* msid;
        const char* date;
        int row;  // 0: not counted
    } cases[] = {
        {"feb01", "2025/02/01 00:00:00", 1},  {"feb28", "2025/02/28 23:59:59", 1},
        {"jan31", "2025/01/31 08:00:00", 2},  {"mar24", "2024/03/01 09:00:00", 12},
        {"feb24", "2024/02/29 09:00:00", 13}, {"jan24", "2024/01/31 23:59:59", 0},
        {"mar25", "2025/03/01 00:00:00", 0},  {"nodate", "", 0},
        {"weekday", "2024/12/24(火) 10:00:00", 3},
    };
    for (const Case& c : cases) station.addDated(MailBoxes::kReceived, c.msid, c.date);
    ChartRequest request;
    request.range = ChartModule::kUnitMonths;
    request.mode = ChartModule::ChartRules::kAlways;
    request.title = QStringLiteral("受信済");
    const ChartCounts counts = ChartCount(request, {});
    ASSERT_EQ(counts.rowCount(), 13);
    EXPECT_EQ(counts.rowLabel(1), "2025/02");
    EXPECT_EQ(counts.rowLabel(12), "2024/03");
    EXPECT_EQ(counts.rowLabel(13), "2024/02");
    for (const Case& c : cases) {
        // PeriodOf is 0-based with -1 for a missing mail, so adding 1 gives the row, or 0 for a
        // mail that was not counted.
        EXPECT_EQ(PeriodOf(counts, 0, c.msid) + 1, c.row) << c.msid;
        EXPECT_EQ(PeriodOf(counts, 1, c.msid) + 1, c.row) << c.msid << " (rule 5 selects every mail)";
    }
    // The newest month holds feb01 and feb28.
    EXPECT_EQ(counts.counts[0][0], 2);
    // Nine mails less jan24, mar25 and nodate.
    EXPECT_EQ(counts.totals[0], 6);
    EXPECT_EQ(counts.totals[1], counts.totals[0]);
}

// Days, weeks and a fixed range, today being Saturday 2025/02/15.
TEST_F(ChartCountTest, DaysWeeksAndRangesPutEachMailInItsPeriod) {
    // Each unit is tried on both sides of its borders. Thirty days back from 02/15 is 01/16, so
    // days give 31 rows. Week 0 is the seven days 02/09 to 02/15, and week 15 starts 105 days
    // before 02/09, on 2024/10/27, which gives 16 rows. A fixed range is charted by day from its
    // last day backwards, so 01/01 in a January range is period 30 of 31.
    struct Case {
        qint16 unit;
        const char* first;  // fixed range only
        const char* last;
        const char* date;
        int period;  // -1: not counted
        int rows;
        const char* newestLabel;
    } cases[] = {
        {ChartModule::kUnitDays, "", "", "2025/02/15 23:00:00", 0, 31, "2025/02/15[土]"},
        {ChartModule::kUnitDays, "", "", "2025/01/16 00:00:00", 30, 31, "2025/02/15[土]"},
        {ChartModule::kUnitDays, "", "", "2025/01/15 23:59:59", -1, 31, "2025/02/15[土]"},
        {ChartModule::kUnitDays, "", "", "2025/02/16 00:00:00", -1, 31, "2025/02/15[土]"},
        {ChartModule::kUnitWeeks, "", "", "2025/02/09 10:00:00", 0, 16, "2025/02/15"},
        {ChartModule::kUnitWeeks, "", "", "2025/02/08 10:00:00", 1, 16, "2025/02/15"},
        {ChartModule::kUnitWeeks, "", "", "2024/10/27 10:00:00", 15, 16, "2025/02/15"},
        {ChartModule::kUnitWeeks, "", "", "2024/10/26 10:00:00", -1, 16, "2025/02/15"},
        // Three days ahead is still "less than a week": not counted either.
        {ChartModule::kUnitWeeks, "", "", "2025/02/18 10:00:00", -1, 16, "2025/02/15"},
        {ChartModule::kUnitRange, "2025/01/10 00:00:00", "2025/01/10 23:59:59", "2025/01/10 18:00:00", 0, 1,
         "2025/01/10[金]"},
        {ChartModule::kUnitRange, "2025/01/10 00:00:00", "2025/01/10 23:59:59", "2025/01/11 00:00:00", -1, 1,
         "2025/01/10[金]"},
        {ChartModule::kUnitRange, "2025/01/01 00:00:00", "2025/01/31 23:59:59", "2025/01/01 00:00:00", 30, 31,
         "2025/01/31[金]"},
    };
    for (const Case& c : cases) {
        // The station serves all cases and the mail keeps the same ﾒｯｾｰｼﾞID, so a row left from an
        // earlier case could be found in place of the new one.
        station.boxes.box(MailBoxes::kReceive).clearRows();
        station.addDated(MailBoxes::kReceive, QStringLiteral("m"), c.date);
        ChartRequest request;
        request.range = c.unit;
        request.mode = ChartModule::ChartRules::kAlways;
        request.rangeFirst = c.first;
        request.rangeLast = c.last;
        const ChartCounts counts = ChartCount(request, {});
        EXPECT_EQ(PeriodOf(counts, 0, QStringLiteral("m")), c.period) << c.unit << " " << c.date;
        EXPECT_EQ(counts.rowCount(), c.rows) << c.unit << " " << c.date;
        EXPECT_EQ(counts.rowLabel(1), c.newestLabel) << c.unit << " " << c.date;
    }
}

// A month node of 圧縮保存 charts back from its own month.
TEST_F(ChartCountTest, APackedMonthNodeIsTheBaseOfItsChart) {
    station.addDated(MailBoxes::kPacked, QStringLiteral("june"), QStringLiteral("2024/06/30 10:00:00"));
    station.addDated(MailBoxes::kPacked, QStringLiteral("may"), QStringLiteral("2024/05/01 10:00:00"));
    ChartRequest request;
    request.range = ChartModule::kUnitMonths;
    request.mode = ChartModule::ChartRules::kPacked;
    // The date inside the key moves row 1 to 2024/06. Counted from the clock, June would be period
    // 8 and not 0.
    request.treeKey = QStringLiteral("PK-2024/06/01");
    const ChartCounts counts = ChartCount(request, {});
    EXPECT_EQ(counts.rowLabel(1), "2024/06");
    EXPECT_EQ(PeriodOf(counts, 1, QStringLiteral("june")), 0);
    EXPECT_EQ(PeriodOf(counts, 1, QStringLiteral("may")), 1);
}

// One mail of each kind in every box; each rule picks its own.
class ChartRuleTest : public ChartCountTest {
protected:
    void SetUp() override {
        ChartCountTest::SetUp();
        const QString today = QStringLiteral("2025/02/15 09:00:00");
        // The values after the date are user, master account, folder and state. In the packed and
        // deleted boxes the state decides the direction: p1 with 1 and d1 with 0 count as
        // received, p2 with 3 and d2 with 2 as sent. The memo mail matches user 0001 and account
        // 0010, yet no case expects it, which shows that its box is left out altogether.
        const ChartMail mails[] = {
            {MailBoxes::kReceive, "r1", today, "0001", "0010", "RF-12", ""},
            {MailBoxes::kReceived, "r2", today, "0002", "0011", "RF-13", ""},
            {MailBoxes::kSend, "s1", today, "0001", "0011", "", ""},
            {MailBoxes::kSent, "s2", today, "0002", "0010", "SF-5", ""},
            {MailBoxes::kPacked, "p1", today, "0001", "", "PK-1", "1"},
            {MailBoxes::kPacked, "p2", today, "0002", "", "PK-1", "3"},
            {MailBoxes::kDeleted, "d1", today, "", "0010", "DL-1", "0"},
            {MailBoxes::kDeleted, "d2", today, "", "", "DL-1", "2"},
            {MailBoxes::kMemo, "memo", today, "0001", "0010", "", ""},
        };
        for (const ChartMail& mail : mails) station.add(mail);
    }
};

TEST_F(ChartRuleTest, EachRuleSelectsItsMails) {
    ChartSelection selection;
    // RF-13 lies below RF-12.
    selection.keyInside = [](const QString& tree, const QString& key) {
        return key == tree || (tree == QLatin1String("RF-12") && key == QLatin1String("RF-13"));
    };
    selection.inShownList = [](const QString& msid) { return msid == "r2" || msid == "s1"; };
    // The rule number decides which of the other fields is read: the tree key for some rules, the
    // id for 11 and 12. Rule 1 finds user 0001 in r1, s1 and p1, and rule 4 finds account 0010 in
    // r1, s2 and d1. Rules 13 and 14 select nothing even though mails of user 0001 exist.
    struct Case {
        qint32 mode;
        const char* treeKey;
        const char* subTreeKey;
        const char* id;
        QSet<QString> selected;
    } cases[] = {
        {0, "RF-12", "RF-00", "", {"r1", "r2"}},
        // A mail without a folder counts as filed in the fixed node itself.
        {0, "SF-5", "SF-5", "", {"s1", "s2"}},
        {1, "UR-0001", "", "", {"r1", "s1", "p1"}},
        {2, "DL-0", "", "", {"d1", "d2"}},
        {3, "PK-0", "", "", {"p1", "p2"}},
        {4, "AC-0010", "", "", {"r1", "s2", "d1"}},
        {5, "", "", "", {"r1", "r2", "s1", "s2", "p1", "p2", "d1", "d2"}},
        {6, "ML-0001", "", "", {"r2", "s1"}},
        {11, "", "", "0011", {"r2", "s1"}},
        {12, "", "", "0002", {"r2", "s2", "p2"}},
        {13, "", "", "0001", {}},
        {14, "", "", "0001", {}},
    };
    for (const Case& c : cases) {
        ChartRequest request;
        // With both directions there are four series: all received, selected received, all sent,
        // selected sent.
        request.kind = ChartModule::kKindBoth;
        request.mode = c.mode;
        request.treeKey = c.treeKey;
        request.subTreeKey = c.subTreeKey;
        request.id = c.id;
        const ChartCounts counts = ChartCount(request, selection);
        // The selected mails are spread over the two directions, so series 1 and 3 are joined
        // before they are compared.
        EXPECT_EQ(MsidsOf(counts, 1) + MsidsOf(counts, 3), c.selected) << "rule " << c.mode << " " << c.treeKey;
        // The whole series must stay the same under every rule, since a rule narrows only the
        // series beside it.
        EXPECT_EQ(MsidsOf(counts, 0), (QSet<QString>{"r1", "r2", "p1", "d1"})) << "rule " << c.mode;
        EXPECT_EQ(MsidsOf(counts, 2), (QSet<QString>{"s1", "s2", "p2", "d2"})) << "rule " << c.mode;
    }
}

TEST_F(ChartRuleTest, TheKindChoosesTheDirectionAndTheSeries) {
    // A single direction gives one pair of series and both directions give two pairs. The name of
    // the whole series follows the direction, while the selected series carries the title of the
    // request, which is why 受信 also stands beside 全送信.
    struct Case {
        qint16 kind;
        QStringList names;
        QSet<QString> whole;
    } cases[] = {
        {ChartModule::kKindReceived, {"全受信", "受信"}, {"r1", "r2", "p1", "d1"}},
        {ChartModule::kKindSent, {"全送信", "受信"}, {"s1", "s2", "p2", "d2"}},
        {ChartModule::kKindBoth, {"全受信", "受信", "全送信", "受信"}, {"r1", "r2", "p1", "d1"}},
    };
    for (const Case& c : cases) {
        ChartRequest request;
        request.kind = c.kind;
        request.mode = ChartModule::ChartRules::kAlways;
        request.title = QStringLiteral("受信");
        const ChartCounts counts = ChartCount(request, {});
        EXPECT_EQ(counts.seriesNames(), c.names) << c.kind;
        // For both directions this looks at the received pair only; the sent pair is covered by
        // the names and the series count.
        EXPECT_EQ(MsidsOf(counts, 0), c.whole) << c.kind;
        EXPECT_EQ(MsidsOf(counts, 1), c.whole) << c.kind << ": rule 5 selects the whole";
        EXPECT_EQ(counts.seriesCount(), c.names.size());
    }
}

TEST_F(ChartRuleTest, StatusTextGivesTheValueAndThePairsTotals) {
    ChartRequest request;
    request.kind = ChartModule::kKindBoth;
    request.range = ChartModule::kUnitDays;
    request.mode = ChartModule::ChartRules::kUserList;
    request.id = QStringLiteral("0002");
    request.title = QStringLiteral("太郎");
    // An empty selection is enough here, because this rule compares the user of the mail with the
    // id and asks no callback.
    const ChartCounts counts = ChartCount(request, {});
    // Series and points count from 1, and point 0 means the series as a whole. The first bracket
    // is the value picked, the second the selected and whole totals of the pair. User 0002 has r2
    // among four received mails, hence 1/4, and s2 and p2 among four sent ones, hence 2/4. Point 2
    // is yesterday, where nothing was sent, so its value is 0 while the totals stay.
    struct Case {
        int series;
        int point;
        const char* status;
        const char* description;
    } cases[] = {
        {1, 1, "太郎-2025/02/15[土] ＝ [4] [1/4]", "太郎-2025/02/15[土]"},
        {2, 0, "太郎 ＝ [1] [1/4]", "太郎"},
        {4, 1, "太郎-2025/02/15[土] ＝ [2] [2/4]", "太郎-2025/02/15[土]"},
        {3, 2, "太郎-2025/02/14[金] ＝ [0] [2/4]", "太郎-2025/02/14[金]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(counts.statusText(c.series, c.point), QString::fromUtf8(c.status));
        EXPECT_EQ(counts.pointDescription(c.point), QString::fromUtf8(c.description));
    }
}

}  // namespace
