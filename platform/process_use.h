// What a running process uses of the machine, from /proc: the processor time
// of all its threads and its resident memory.
#pragma once

#include <QByteArrayList>
#include <QList>
#include <QtGlobal>

#include <optional>

namespace ProcessUse {

struct Use {
    qint64 processorMs = 0;    // user and system time, all threads
    qint64 residentBytes = 0;  // resident set
    // What its threads asked of the processors: the time they ran and the
    // time they waited to run (ms). Unlike the time they ran, it grows with
    // the clock for a busy process however busy the machine is.
    qint64 demandMs = 0;
};

// Nothing once the process is gone or cannot be read.
std::optional<Use> Of(qint64 pid);

// The processor time and demand of the process's threads of those names (as
// the kernel keeps them, at most 15 characters; a name ending in "*" stands
// for every name that starts with the rest); 0 when none is found.
struct ThreadsUse {
    qint64 processorMs = 0;
    qint64 demandMs = 0;
};
ThreadsUse OfThreads(qint64 pid, const QByteArrayList& names);
// The same for the process's main thread alone.
ThreadsUse OfMainThread(qint64 pid);

// The processes below the process, children and theirs, that bear the name
// (as the kernel keeps it).
QList<qint64> DescendantsNamed(qint64 pid, const QByteArray& name);

// The process's proportional set size (the memory it shares counted in
// part), 0 when it cannot be read. Dearer to read than the resident set.
qint64 ProportionalBytes(qint64 pid);

}  // namespace ProcessUse
