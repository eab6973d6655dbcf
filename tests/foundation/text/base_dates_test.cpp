/*
 * Checks how a date text is rewritten for a given mode and how its weekday is found. The weekday
 * comes from the calendar and not from the input, and text that is no real date passes through
 * unchanged.
 */
#include "foundation/text/base_dates.h"

#include <gtest/gtest.h>

using BaseModule::DateTextFormat;
using BaseModule::WeekdayTextGet;

struct DateCase {
    const char* text;
    // The low digit picks the date (0), date and time (1) or year and month (2); 0x10 adds the
    // weekday. With 0x12, "2002/05(木)" becomes "2002/05(水)", the weekday of May 1.
    int mode;
    const char* formatted;
};

TEST(BaseDates, DateTextFormatTable) {
    const DateCase cases[] = {
        {"2002/05/31(金) 10:00", 0x11, "2002/05/31 10:00:00(金)"},
        {"2002/5/31 10:00", 0x01, "2002/05/31 10:00:00"},
        {"2002/05/31 10:00:07", 0x00, "2002/05/31"},
        {"2002/05/31", 0x02, "2002/05"},
        {"2002/05/31", 0x10, "2002/05/31(金)"},
        {"2002-06-02", 0x10, "2002/06/02(日)"},
        {"02/06/01", 0x10, "2002/06/01(土)"},
        {"2002/05(木)", 0x12, "2002/05(水)"},
        {"(金) 2002/05/31", 0x00, "2002/05/31"},
        {"not a date", 0x11, "not a date"},
        {"2002/02/30", 0x00, "2002/02/30"},
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(DateTextFormat(QString::fromUtf8(c.text), c.mode), QString::fromUtf8(c.formatted)) << c.text;
}

TEST(BaseDates, WeekdaysRunFromSunday) {
    const char* days[] = {"日", "月", "火", "水", "木", "金", "土"};
    // 2024/06/02 is a Sunday, so index i matches day 2 + i.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(WeekdayTextGet(QStringLiteral("2024/06/%1").arg(2 + i, 2, 10, QLatin1Char('0'))),
                  QString::fromUtf8(days[i]));
    EXPECT_EQ(WeekdayTextGet(QStringLiteral("soon")), QString());
}
