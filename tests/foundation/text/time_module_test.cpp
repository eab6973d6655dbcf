/*
 * Checks the conversion between Unix times and Windows file times, the reading of a file's times,
 * the time zone bias and the tick count. A file time counts steps of 100 nanoseconds from the
 * start of 1601, which puts 1970 at 116444736000000000. The bias test changes TZ for the whole
 * process and puts it back at its end.
 */
#include "foundation/text/time_module.h"
#include "platform/file_times.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

TEST(TimeModule, FileTimeNumbersMatchTheWindowsEpoch) {
    struct Case {
        qint64 seconds;
        // Stays at 0 or above even before 1970: -1 s plus 999999900 ns is 100 ns before the epoch,
        // one step less.
        long nanos;
        qint64 fileTime;
    } cases[] = {
        {0, 0, 116444736000000000LL},             // 1970-01-01
        {1, 500, 116444736010000005LL},           // sub-step nanoseconds are cut
        {-11644473600LL, 0, 0},                   // 1601-01-01
        {-1, 999999900, 116444735999999999LL},    // just before 1970
    };
    for (const Case& c : cases) {
        struct timespec ts;
        ts.tv_sec = c.seconds;
        ts.tv_nsec = c.nanos;
        EXPECT_EQ(FileTimes::FromTimespec(ts), c.fileTime) << c.seconds;
        const struct timespec back = FileTimes::ToTimespec(c.fileTime);
        EXPECT_EQ(back.tv_sec, c.seconds);
        // The way back gives whole steps, so the nanoseconds are cut to a multiple of 100.
        EXPECT_EQ(back.tv_nsec, c.nanos / 100 * 100);
    }
}

TEST(TimeModule, FileTimesReadAccessAndWrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("受信.inf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    const qint64 access = 116444736000000000LL + 3600LL * 10000000;  // 1970-01-01 01:00
    const qint64 write = 132000000000000000LL;                       // 2019
    const struct timespec times[2] = {FileTimes::ToTimespec(access), FileTimes::ToTimespec(write)};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    qint64 c = 1, a = 1, w = 1;
    // -1 reports success here and 0 a failure, as the next test shows.
    ASSERT_EQ(TimeModule::FileTimeGet(path, c, a, w), -1);
    EXPECT_EQ(a, access);
    EXPECT_EQ(w, write);
    EXPECT_GT(c, 116444736000000000LL);  // birth or change time: now, not what was asked
}

TEST(TimeModule, FileTimesFailOnMissingFilesAndFolders) {
    QTemporaryDir dir;
    // Filled with a value no call would give, to show that a failure leaves c alone.
    qint64 c = 7, a = 7, w = 7;
    EXPECT_EQ(TimeModule::FileTimeGet(dir.filePath(QStringLiteral("none")), c, a, w), 0);
    EXPECT_EQ(TimeModule::FileTimeGet(dir.path(), c, a, w), 0);
    EXPECT_EQ(c, 7);
}

TEST(TimeModule, BiasIsUtcMinusLocal) {
    const QByteArray saved = qgetenv("TZ");
    // An unset and an empty variable both read as an empty array, so the difference is kept here
    // for the restore.
    const bool had = qEnvironmentVariableIsSet("TZ");
    struct Case {
        const char* tz;
        int bias;
    } cases[] = {{"JST-9", -540}, {"UTC0", 0}, {"EST5", 300}};
    for (const Case& c : cases) {
        // A TZ offset counts westward: JST-9 is nine hours ahead of UTC, so UTC minus local is -9
        // x 60 = -540 minutes.
        qputenv("TZ", c.tz);
        tzset();
        EXPECT_EQ(TimeModule::TimeZoneBiasGet(), c.bias) << c.tz;
    }
    if (had)
        qputenv("TZ", saved);
    else
        qunsetenv("TZ");
    // The C library must read TZ again, or later tests would run in the last zone of the table.
    tzset();
}

TEST(TimeModule, TickCountNeverGoesBack) {
    const qint64 first = TimeModule::TickCountGet();
    EXPECT_GE(TimeModule::TickCountGet(), first);
    EXPECT_GT(first, 0);
}

}  // namespace
