#include "platform/local_clock.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Puts a POSIX TZ text in force for one test and takes it back after.
class ZoneScope {
public:
    explicit ZoneScope(const char* tz) : had_(std::getenv("TZ") != nullptr), saved_(had_ ? std::getenv("TZ") : "") {
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ZoneScope() {
        if (had_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool had_;
    std::string saved_;
};

QString qtLocalText(qint64 seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

// The text is Qt's own local time for every zone, across the changes to
// and from summer time and at both ends of the range.
TEST(LocalClock, TextIsQtsLocalTime) {
    const char* zones[] = {"JST-9", "EST5EDT,M3.2.0,M11.1.0", "GMT0BST,M3.5.0/1,M10.5.0", "UTC0"};
    const qint64 instants[] = {0,          1,          1772953199, 1772953200,  // New York springs forward
                               1793512799, 1793512800,                          // and falls back
                               1774746000, 1792890000,                          // London's changes
                               1797283204, INT_MAX};
    for (const char* zone : zones) {
        const ZoneScope scope(zone);
        for (const qint64 at : instants) {
            const auto text = LocalClock::Text(at);
            ASSERT_TRUE(text.has_value()) << zone << ' ' << at;
            EXPECT_EQ(*text, qtLocalText(at)) << zone << ' ' << at;
        }
    }
}

// Before 1970 and after 2038 Qt converts by rules of its own: left to it.
TEST(LocalClock, OutsideTheRangeGivesNothing) {
    EXPECT_FALSE(LocalClock::Text(-1).has_value());
    EXPECT_FALSE(LocalClock::Text(qint64(INT_MAX) + 1).has_value());
}

// Outside a checked scope each conversion sees a zone changed just before;
// inside one the zone is the one checked at its start.
TEST(LocalClock, ZoneIsCheckedPerConversionOrOncePerScope) {
    const ZoneScope tokyo("JST-9");
    EXPECT_EQ(LocalClock::Text(0).value(), QStringLiteral("1970/01/01 09:00:00"));
    {
        const LocalClock::ZoneChecked checked;
        setenv("TZ", "UTC0", 1);
        EXPECT_EQ(LocalClock::Text(0).value(), QStringLiteral("1970/01/01 09:00:00"));
    }
    EXPECT_EQ(LocalClock::Text(0).value(), QStringLiteral("1970/01/01 00:00:00"));
}

TEST(LocalClock, NowTextIsThePresentSecond) {
    const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    const QString now = LocalClock::NowText();
    const QString after = QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

}  // namespace
