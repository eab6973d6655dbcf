// The ranges of days behind the range nodes and the month nodes, and which
// stamps fall inside them.
#include "mailbox/tree/day_range.h"

#include <gtest/gtest.h>

namespace {

// The newest day is today less start, and the length counts both ends, so the oldest lies length -
// 1 days before the newest. For start 1 and length 31 that is 19 May and, 30 days earlier, 19
// April.
TEST(DayRange, ShownDaysCountBackFromToday) {
    const QDate today(2002, 5, 20);
    struct Case {
        int start, length;
        QDate oldest, newest;
    } cases[] = {
        {0, 7, QDate(2002, 5, 14), QDate(2002, 5, 20)},
        {0, 1, QDate(2002, 5, 20), QDate(2002, 5, 20)},
        {3, 1, QDate(2002, 5, 17), QDate(2002, 5, 17)},
        {1, 31, QDate(2002, 4, 19), QDate(2002, 5, 19)},
    };
    for (const Case& c : cases) {
        const DayRange days = ShownDays(today, c.start, c.length);
        EXPECT_EQ(days.oldest, c.oldest) << c.start << "," << c.length;
        EXPECT_EQ(days.newest, c.newest) << c.start << "," << c.length;
    }
}

// Both ends of a range belong to it, the last second of its newest day included.
TEST(DayRange, StampsAtTheBoundsOfARange) {
    // Runs from 14 to 20 May, both days whole.
    const StampInterval week(ShownDays(QDate(2002, 5, 20), 0, 7));
    // With false the range is the month of the given day, here 1 to 30 April.
    const StampInterval april(PackedPeriodDays(QStringLiteral("2002/04/30"), false));
    // With true there is no lower bound at the start of the month: a stamp from 1900 is still
    // inside, and the range ends with 31 May 2001.
    const StampInterval oldest(PackedPeriodDays(QStringLiteral("2001/05/31"), true));
    // A leap year, so the month ends on the 29th.
    const StampInterval february(PackedPeriodDays(QStringLiteral("2004/02/29"), false));
    struct Case {
        const StampInterval* range;
        const char* stamp;
        bool inside;
    } cases[] = {
        {&week, "2002/05/20 23:59:59", true},   {&week, "2002/05/20 23:59:58", true},
        {&week, "2002/05/14 00:00:00", true},   {&week, "2002/05/13 23:59:59", false},
        {&week, "2002/05/21 00:00:00", false},  {&april, "2002/04/30 23:59:59", true},
        {&april, "2002/04/01 00:00:00", true},  {&april, "2002/03/31 23:59:59", false},
        {&april, "2002/05/01 00:00:00", false}, {&oldest, "1900/01/01 00:00:00", true},
        {&oldest, "2001/05/31 23:59:59", true}, {&oldest, "2001/06/01 00:00:00", false},
        {&february, "2004/02/01 00:00:00", true}, {&february, "2004/01/31 23:59:59", false},
        {&week, "", false},
    };
    // The stamps sit one second to either side of a bound where they can. An empty stamp belongs
    // to no range.
    for (const Case& c : cases)
        EXPECT_EQ(c.range->contains(QString::fromLatin1(c.stamp)), c.inside) << c.range->lower().toStdString() << " "
                                                                             << c.stamp;
    // The question is about the stamp: the first second past the newest day is after the week, and
    // the last second of 13 May is before it.
    EXPECT_TRUE(week.isAfter(u"2002/05/21 00:00:00"));
    EXPECT_TRUE(week.isBefore(u"2002/05/13 23:59:59"));
    // A text that is not a date gives an invalid day instead of some default range.
    EXPECT_FALSE(PackedPeriodDays(QStringLiteral("NONSHOW"), false).newest.isValid());
}

}  // namespace
