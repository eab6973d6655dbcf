// Where the lines of a printout go: pages, headers, the page range.
#include "foundation/text/print_layout.h"

#include <gtest/gtest.h>

namespace {

using namespace PrintLayout;

// The plan as text: "N2" a new page, "H2" the header of page 2, "3" line 3.
QString planText(const std::vector<int>& units, int perPage, int from, int to) {
    QStringList steps;
    for (const PrintStep& s : CopyPlan(units, perPage, from, to)) {
        switch (s.kind) {
        case PrintStep::NewPage: steps << QStringLiteral("N%1").arg(s.page); break;
        case PrintStep::Header: steps << QStringLiteral("H%1").arg(s.page); break;
        case PrintStep::Line: steps << QString::number(s.lineIndex); break;
        }
    }
    return steps.join(u' ');
}

TEST(PrintLayout, PagesHeadersAndRanges) {
    const std::vector<int> eight(8, 1);
    struct Case {
        std::vector<int> units;
        int perPage, from, to;
        const char* plan;
    };
    const Case cases[] = {
        // The first line of a page counts twice (its header adds it again).
        {eight, 4, 1, 9999, "H1 0 1 N2 H2 2 3 4 N3 H3 5 6 7"},
        {eight, 4, 2, 9999, "H2 3 4 5 N3 H3 6 7"},
        {eight, 4, 1, 2, "H1 0 1 N2 H2 2 3 4"},
        {eight, 4, 2, 2, "H2 3 4 5"},
        {eight, 4, 4, 9999, ""},
        // A line of three lines' height moves to the next page.
        {{1, 1, 3, 1}, 5, 1, 9999, "H1 0 1 N2 H2 2 3"},
        {{}, 4, 1, 9999, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(planText(c.units, c.perPage, c.from, c.to), QString::fromLatin1(c.plan))
            << c.perPage << " " << c.from << "-" << c.to;
}

TEST(PrintLayout, TextsAndMeasures) {
    EXPECT_EQ(TitleText(QStringLiteral("件名"), 3), u"===\r\n件名\r\n===\r\n\r\n");
    EXPECT_EQ(TitleText(QStringLiteral("t"), -2), u"\r\nt\r\n\r\n\r\n");
    EXPECT_EQ(HeaderText(QStringLiteral("2026/12/14 09:05"), 12), u"日付　：2026/12/14 09:05　ページ　：　12");
    EXPECT_EQ(DateText(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 59))), u"2026/01/02 03:04");
    EXPECT_EQ(LinesPerPage(1000, 20), 45);
    EXPECT_EQ(LinesPerPage(1010, 20), 46);  // 45.5 rounds up
    EXPECT_EQ(LineUnits(20, 20), 1);
    EXPECT_EQ(LineUnits(20.4, 20), 1);
    EXPECT_EQ(LineUnits(41, 20), 3);
    EXPECT_EQ(LineUnits(0, 20), 1);
}

}  // namespace
