#include "platform/process_use.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#include <algorithm>
#include <utility>

#include <unistd.h>

namespace ProcessUse {

namespace {

QByteArray ReadSmall(const QByteArray& path) {
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(4096);
}

// The user and system time of a stat line, in ms; -1 when it is not one.
qint64 StatProcessorMs(const QByteArray& stat) {
    // The command name (in parentheses) may hold blanks: the fields are
    // counted after its closing one, the state being the first.
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0) return -1;
    const QList<QByteArray> fields = stat.mid(nameEnd + 2).split(' ');
    // utime and stime are the stat line's 14th and 15th fields.
    constexpr int kUserTime = 14 - 3;
    if (fields.size() <= kUserTime + 1) return -1;
    static const long ticks = ::sysconf(_SC_CLK_TCK);
    return (fields[kUserTime].toLongLong() + fields[kUserTime + 1].toLongLong()) * 1000 / ticks;
}

// The time a thread ran and waited to run (its schedstat), in ns.
qint64 ScheduledNs(const QByteArray& taskDir) {
    const QList<QByteArray> fields = ReadSmall(taskDir + "/schedstat").split(' ');
    return fields.size() >= 2 ? fields[0].toLongLong() + fields[1].toLongLong() : 0;
}

// The run and wait times of all a process's threads, in ms.
qint64 DemandMs(const QByteArray& dir) {
    const QByteArray tasks = dir + "/task/";
    qint64 ns = 0;
    for (const QString& task : QDir(QString::fromLatin1(tasks)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ns += ScheduledNs(tasks + task.toLatin1());
    return ns / 1000000;
}

}  // namespace

std::optional<Use> Of(qint64 pid) {
    if (pid <= 0) return std::nullopt;
    const QByteArray dir = "/proc/" + QByteArray::number(pid);
    const qint64 processorMs = StatProcessorMs(ReadSmall(dir + "/stat"));
    const QList<QByteArray> pages = ReadSmall(dir + "/statm").split(' ');
    if (processorMs < 0 || pages.size() < 2) return std::nullopt;
    static const long pageBytes = ::sysconf(_SC_PAGESIZE);
    return Use{processorMs, pages[1].toLongLong() * pageBytes, DemandMs(dir)};
}

namespace {

bool NameMatches(const QByteArray& name, const QByteArrayList& names) {
    for (const QByteArray& n : names)
        if (n.endsWith('*') ? name.startsWith(n.chopped(1)) : name == n) return true;
    return false;
}

// What one thread took so far, from its task folder.
void AddThread(const QByteArray& dir, ThreadsUse& use, qint64& demandNs) {
    use.processorMs += std::max<qint64>(0, StatProcessorMs(ReadSmall(dir + "/stat")));
    demandNs += ScheduledNs(dir);
}

}  // namespace

ThreadsUse OfThreads(qint64 pid, const QByteArrayList& names) {
    const QByteArray tasks = "/proc/" + QByteArray::number(pid) + "/task/";
    ThreadsUse use;
    qint64 demandNs = 0;
    for (const QString& task : QDir(QString::fromLatin1(tasks)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QByteArray dir = tasks + task.toLatin1();
        if (NameMatches(ReadSmall(dir + "/comm").trimmed(), names)) AddThread(dir, use, demandNs);
    }
    use.demandMs = demandNs / 1000000;
    return use;
}

ThreadsUse OfMainThread(qint64 pid) {
    ThreadsUse use;
    qint64 demandNs = 0;
    AddThread("/proc/" + QByteArray::number(pid) + "/task/" + QByteArray::number(pid), use, demandNs);
    use.demandMs = demandNs / 1000000;
    return use;
}

QList<qint64> DescendantsNamed(qint64 pid, const QByteArray& name) {
    QList<qint64> found;
    QList<qint64> parents{pid};
    // Deep enough for a browser's processes (its zygote's children's).
    for (int depth = 0; depth < 8 && !parents.isEmpty(); ++depth) {
        QList<qint64> next;
        for (const qint64 parent : std::as_const(parents)) {
            const QByteArray tasks = "/proc/" + QByteArray::number(parent) + "/task/";
            for (const QString& task : QDir(QString::fromLatin1(tasks)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                for (const QByteArray& child : ReadSmall(tasks + task.toLatin1() + "/children").split(' '))
                    if (const qint64 id = child.trimmed().toLongLong(); id > 0) next << id;
        }
        for (const qint64 child : std::as_const(next))
            if (ReadSmall("/proc/" + QByteArray::number(child) + "/comm").trimmed() == name) found << child;
        parents = std::move(next);
    }
    return found;
}

qint64 ProportionalBytes(qint64 pid) {
    const QByteArray rollup = ReadSmall("/proc/" + QByteArray::number(pid) + "/smaps_rollup");
    const qsizetype at = rollup.indexOf("\nPss:");
    if (at < 0) return 0;
    const qsizetype end = rollup.indexOf('\n', at + 1);
    return rollup.mid(at + 5, end - at - 5).replace("kB", "").trimmed().toLongLong() * 1024;
}

}  // namespace ProcessUse
