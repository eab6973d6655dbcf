// Whether the peak resident size tells what the code held: under the address
// sanitizer freed memory waits in quarantine, so the peak says nothing there.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

#if !defined(__SANITIZE_ADDRESS__)
// Present when the program links the sanitizer, even where the test's own
// files are compiled without it.
extern "C" void __asan_init() __attribute__((weak));
#endif

namespace kivotest {

#if defined(__SANITIZE_ADDRESS__)
inline const bool kPeakMemoryMeaningful = false;
#else
inline const bool kPeakMemoryMeaningful = __asan_init == nullptr;
#endif

// The peak resident size of this process (VmHWM), in KiB.
inline qint64 PeakResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// The resident size of another process (VmRSS), in MiB; 0 once it is gone.
inline qint64 ProcessResidentMiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    return 0;
}

// Starts the peak over at the present resident size.
inline void ResetPeakResident() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

}  // namespace kivotest
