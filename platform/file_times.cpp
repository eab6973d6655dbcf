/*
 * Converts between POSIX times and 100-nanosecond counts from 1601, and reads a file's stamps in
 * that form.
 */
#include "platform/file_times.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace FileTimes {
namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr qint64 kEpochDifference = 11644473600LL;
constexpr qint64 kStepsPerSecond = 10000000LL;
constexpr qint64 kNanosPerStep = 100;

qint64 fromStatx(const struct statx_timestamp& t) {
    struct timespec ts;
    ts.tv_sec = t.tv_sec;
    ts.tv_nsec = t.tv_nsec;
    return FromTimespec(ts);
}

}  // namespace

qint64 FromTimespec(const struct timespec& ts) {
    // One second and 500 ns after 1970 gives 11644473601 * 10000000 + 5 = 116444736010000005.
    // Anything below 100 ns is dropped.
    return (static_cast<qint64>(ts.tv_sec) + kEpochDifference) * kStepsPerSecond + ts.tv_nsec / kNanosPerStep;
}

struct timespec ToTimespec(qint64 fileTime) {
    qint64 seconds = fileTime / kStepsPerSecond;
    qint64 steps = fileTime % kStepsPerSecond;
    // Division rounds toward zero, but tv_nsec must not be negative: -1 gives 0 seconds and -1
    // steps, turned into -1 second and 9999999 steps.
    if (steps < 0) {
        steps += kStepsPerSecond;
        --seconds;
    }
    struct timespec ts;
    ts.tv_sec = static_cast<time_t>(seconds - kEpochDifference);
    ts.tv_nsec = static_cast<long>(steps * kNanosPerStep);
    return ts;
}

bool Read(const QString& path, Stamps& out) {
    struct statx st;
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return false;
    if (S_ISDIR(st.stx_mode)) return false;
    // The mask tells whether the file system really supplied a birth time.
    out.creation = fromStatx((st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_ctime);
    out.access = fromStatx(st.stx_atime);
    out.write = fromStatx(st.stx_mtime);
    return true;
}

}  // namespace FileTimes
