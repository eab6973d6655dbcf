/*
 * Reads the zone offset from Qt, ticks from the POSIX monotonic clock and file stamps from
 * FileTimes.
 */
#include "foundation/text/time_module.h"

#include "foundation/truth.h"
#include "platform/file_times.h"

#include <ctime>

namespace TimeModule {

// Qt counts seconds east of UTC, hence the sign change: 32400 gives -540.
int TimeZoneBiasGet(const QDateTime& at) { return -at.offsetFromUtc() / 60; }

qint64 TickCountGet() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // 2 s and 500000000 ns give 2500.
    return static_cast<qint64>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int FileTimeGet(const QString& path, qint64& creation, qint64& access, qint64& write) {
    FileTimes::Stamps stamps;
    if (!FileTimes::Read(path, stamps)) return kFalse;
    creation = stamps.creation;
    access = stamps.access;
    write = stamps.write;
    return kTrue;
}

}  // namespace TimeModule
