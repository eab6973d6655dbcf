// What a running process uses of the machine, from /proc: the processor time
// of all its threads and its resident memory.
#pragma once

#include <QByteArrayList>
#include <QtGlobal>

#include <optional>

namespace ProcessUse {

struct Use {
    qint64 processorMs = 0;    // user and system time, all threads
    qint64 residentBytes = 0;  // resident set
};

// Nothing once the process is gone or cannot be read.
std::optional<Use> Of(qint64 pid);

// The processor time of the process's threads of those names (as the kernel
// keeps them, at most 15 characters), in ms; 0 when none is found.
qint64 ThreadsProcessorMs(qint64 pid, const QByteArrayList& names);

}  // namespace ProcessUse
