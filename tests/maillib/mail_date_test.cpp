/*
 * Checks that the date text of a mail header becomes "yyyy/MM/dd hh:mm:ss" in the local time zone,
 * or an empty string when it cannot be read. One table holds forms that must be accepted, one
 * holds texts that must be refused, and a third changes the local zone from case to case. The
 * result depends on the zone of the process, so a TimeZoneScope has to be alive while a value is
 * converted.
 */
#include "maillib/headers/mail_date.h"
#include "tests/maillib/time_zone_scope.h"

#include <gtest/gtest.h>

namespace {

using MailEasyOutModule::MailDateLocalGet;

// POSIX zone strings count westward, so "JST-9" is nine hours ahead of UTC and 10:00 +0000 becomes
// 19:00. EST is five hours behind: 10:00 is 15:00 UTC, which is midnight of the next day in Japan.
// Short years are completed as 02 to 2002, 99 to 1999 and 102 to 1900 + 102. Second 60 is taken as
// 59, so the leap second ends at 08:59:59 and does not roll over to 09:00:00.
TEST(MailDateLocalGet, RealWorldFormsGiveJapaneseLocalTime) {
    TimeZoneScope japan("JST-9");
    struct Case {
        const char16_t* value;
        const char16_t* local;
    } cases[] = {
        {u"Sat, 5 Jan 2002 10:00:00 +0000", u"2002/01/05 19:00:00"},
        {u"5 Jan 2002 10:00:00", u"2002/01/05 10:00:00"},  // no zone: written in Japan
        {u"Sat, 5 Jan 2002", u"2002/01/05 09:00:00"},      // no time: midnight UTC
        {u"Sat, 05 Jan 2002 10:00:00 +0900 (JST)", u"2002/01/05 10:00:00"},
        {u"Sat, 5 Jan 2002 10:00 +0000", u"2002/01/05 19:00:00"},          // no seconds
        {u"Sat, 5 Jan 02 10:00:00 +0000", u"2002/01/05 19:00:00"},         // two-digit year
        {u"Tue, 5 Jan 99 10:00:00 +0000", u"1999/01/05 19:00:00"},
        {u"Sat, 5 Jan 102 10:00:00 +0000", u"2002/01/05 19:00:00"},        // three-digit year
        {u"Sat, 5 Jan 2002 10:00:00 GMT", u"2002/01/05 19:00:00"},
        {u"Sat, 5 Jan 2002 10:00:00 UT", u"2002/01/05 19:00:00"},
        {u"Sat, 5 Jan 2002 10:00:00 EST", u"2002/01/06 00:00:00"},
        {u"Sat, 5 Jan 2002 10:00:00 PDT", u"2002/01/06 02:00:00"},
        {u"Sat, 5 Jan 2002 10:00:00 Z", u"2002/01/05 19:00:00"},           // military zones count as UTC
        {u"Sat, 5 Jan 2002 10:00:00 -0530", u"2002/01/06 00:30:00"},
        {u"Sat,  5  Jan  2002  10:00:00   +0000", u"2002/01/05 19:00:00"}, // extra blanks
        {u"Sat,\t5 Jan 2002\t10:00:00\t+0000", u"2002/01/05 19:00:00"},    // tabs
        {u"Sat,5 Jan 2002 10:00:00 +0000", u"2002/01/05 19:00:00"},
        {u"Sat (Saturday), 5 Jan 2002 10:00:00 (noon-ish) +0000 (UTC)", u"2002/01/05 19:00:00"},
        {u"5 Jan 2002 10:00:00 +0000", u"2002/01/05 19:00:00"},            // no weekday
        {u"Sat 5 Jan 2002 10:00:00 +0000", u"2002/01/05 19:00:00"},        // weekday without comma
        {u"Saturday, 5 January 2002 10:00:00 +0000", u"2002/01/05 19:00:00"},
        {u"Sat, Jan 5 2002 10:00:00 +0000", u"2002/01/05 19:00:00"},       // month first
        {u"Sat, 05-Jan-2002 10:00:00 +0000", u"2002/01/05 19:00:00"},
        {u"2002/01/05 10:00:00 +0900", u"2002/01/05 10:00:00"},
        {u"Sat, 5 Jan 2002 10:00:00.250 +0000", u"2002/01/05 19:00:00"},   // fraction of a second
        {u"Sat, 31 Dec 2005 23:59:60 +0000", u"2006/01/01 08:59:59"},      // leap second
        {u"Mon, 31 Dec 2001 20:00:00 -0500", u"2002/01/01 10:00:00"},      // across the year
        {u"Sat, 5 Jan 2002 10:00:00 +09:00", u"2002/01/05 10:00:00"},
    };
    for (const Case& c : cases) {
        const QString value = QString::fromUtf16(c.value);
        EXPECT_EQ(MailDateLocalGet(value), QString::fromUtf16(c.local)) << qPrintable(value);
    }
}

// A bad part makes the whole date unreadable; nothing is rounded to a nearby day, as 29 Feb 2001
// shows, which was no leap year. "5 Jan 2002 " names a full day but is refused at 11 characters,
// while the 15 characters of "Sat, 5 Jan 2002" are accepted above.
TEST(MailDateLocalGet, UnreadableDatesGiveNothing) {
    TimeZoneScope japan("JST-9");
    const char16_t* cases[] = {
        u"",
        u"5 Jan 2002 ",               // 11 characters
        u"Sat, 5 Jan ",               // 11 characters
        u"garbage garbage garbage",
        u"Sat, 32 Jan 2002 10:00:00 +0000",
        u"Sat, 5 Foo 2002 10:00:00 +0000",
        u"Sat, 5 Jan 2002 25:00:00 +0000",
        u"Sat, 5 Jan 2002 10:00:00:00:00 +0000",
        u"Sat, 29 Feb 2001 10:00:00 +0000",
        u"Sat, 5 Jan 2002 Jan 10:00:00 +0000",
        u"((((((((((((((((((((((((",
        u"::::::::::::::::::::::",
        u"Sat, 5 Jan 2002 99999999999999999999:00 +0000",
        u"1 2 3 4 5 6 7 8 9 10 11 12",
    };
    for (const char16_t* c : cases) {
        const QString value = QString::fromUtf16(c);
        EXPECT_EQ(MailDateLocalGet(value), QString()) << qPrintable(value);
    }
}

// The two American cases differ by summer time alone: 10:00 UTC is 05:00 in January and 06:00 in
// July. The value without a zone is 10:00 in Japan, hence 01:00 UTC.
TEST(MailDateLocalGet, LocalTimeFollowsTheZoneOfTheInstant) {
    struct Case {
        const char* tz;
        const char16_t* value;
        const char16_t* local;
    } cases[] = {
        {"UTC0", u"Sat, 5 Jan 2002 10:00:00 +0900", u"2002/01/05 01:00:00"},
        {"EST5EDT,M3.2.0,M11.1.0", u"Sat, 5 Jan 2002 10:00:00 +0000", u"2002/01/05 05:00:00"},
        // Summer time of the date, not of the day the mail is read.
        {"EST5EDT,M3.2.0,M11.1.0", u"Fri, 5 Jul 2002 10:00:00 +0000", u"2002/07/05 06:00:00"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", u"Fri, 5 Jul 2002 10:00:00 +0000", u"2002/07/05 12:00:00"},
        // A time without zone was written in Japan wherever it is read.
        {"UTC0", u"5 Jan 2002 10:00:00", u"2002/01/05 01:00:00"},
    };
    for (const Case& c : cases) {
        // The scope is made anew for each case, before the conversion, because the cases differ in
        // zone.
        TimeZoneScope zone(c.tz);
        const QString value = QString::fromUtf16(c.value);
        EXPECT_EQ(MailDateLocalGet(value), QString::fromUtf16(c.local)) << c.tz << " " << qPrintable(value);
    }
}

TEST(MailDateLocalGet, LongGarbageEndsQuickly) {
    // One megabyte of blanks, digits and colons: read once, never square.
    QString value = QStringLiteral("Sat, ");
    while (value.size() < 1 << 20) value += QStringLiteral("12 :34 (x) ");
    // The text is some 95,000 repeats of an eleven-character piece with a number, a stray colon
    // part and a bracketed comment. It must be refused like any other garbage.
    EXPECT_EQ(MailDateLocalGet(value), QString());
}

}  // namespace
