// Whether the peak resident size tells what the code held: under the address
// sanitizer freed memory waits in quarantine, so the peak says nothing there.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMultiHash>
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

// The proportional set size of a process and every process below it (a
// program with its browser engine's processes: what they share counted
// once), in MiB.
inline qint64 ProcessTreeProportionalMiB(qint64 pid) {
    // Each process's parent (a child may be started from any thread).
    QMultiHash<qint64, qint64> children;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(name));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1) children.insert(fields[1].toLongLong(), name.toLongLong());
    }
    QList<qint64> tree{pid};
    qint64 kib = 0;
    for (qsizetype i = 0; i < tree.size(); ++i) {
        tree << children.values(tree[i]);
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(tree[i]));
        if (!rollup.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : rollup.readAll().split('\n'))
            if (line.startsWith("Pss:")) kib += line.mid(4).trimmed().split(' ').value(0).toLongLong();
    }
    return kib / 1024;
}

// Starts the peak over at the present resident size.
inline void ResetPeakResident() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

}  // namespace kivotest
