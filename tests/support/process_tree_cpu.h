// The processor time a program and the processes it started have used, read
// from /proc: a page that loads itself again and again keeps the browser
// engine's processes busy.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <unistd.h>

namespace kivotest {

// The processor time a program may use while a page of it stands still and
// its frames are watched (PageNavigations::commitsOnceShown, four seconds): a
// page that loads itself for ever keeps more than a core busy, one that
// stands uses hundredths of a second.
inline constexpr double kStillPageCpuSeconds = 1.0;

// Seconds of processor time (user and system) that the process and every
// living process below it have used so far.
inline double ProcessTreeCpuSeconds(qint64 root) {
    QHash<qint64, qint64> parents;
    QHash<qint64, double> seconds;
    const double ticks = double(::sysconf(_SC_CLK_TCK));
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number) continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        // After the command's closing parenthesis: state, parent, ... user
        // time (the 12th field on), system time.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13) continue;
        parents.insert(pid, fields[1].toLongLong());
        seconds.insert(pid, (fields[11].toDouble() + fields[12].toDouble()) / ticks);
    }
    double total = 0;
    for (auto it = seconds.cbegin(); it != seconds.cend(); ++it) {
        qint64 pid = it.key();
        for (int depth = 0; pid > 1 && pid != root && depth < 64; ++depth) pid = parents.value(pid, 0);
        if (pid == root) total += it.value();
    }
    return total;
}

}  // namespace kivotest
