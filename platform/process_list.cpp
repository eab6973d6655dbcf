#include "platform/process_list.h"

#include <QDir>
#include <QFile>

#include <climits>
#include <unistd.h>

namespace ProcessList {

namespace {

QString exeLink(const QByteArray& procDir) {
    char target[PATH_MAX];
    const ssize_t n = ::readlink((procDir + "/exe").constData(), target, sizeof target - 1);
    if (n <= 0) return {};
    return QFile::decodeName(QByteArray(target, int(n)));
}

QString commName(const QByteArray& procDir) {
    QFile comm(QFile::decodeName(procDir + "/comm"));
    if (!comm.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(comm.readAll()).trimmed();
}

}  // namespace

std::vector<Process> Snapshot() {
    std::vector<Process> processes;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (!number || pid <= 0) continue;
        const QByteArray dir = "/proc/" + name.toLatin1();
        // Another user's link is closed to us; its name is not.
        QString executable = exeLink(dir);
        if (executable.isEmpty()) executable = commName(dir);
        if (executable.isEmpty()) continue;  // ended meanwhile
        processes.push_back({pid, executable});
    }
    return processes;
}

}  // namespace ProcessList
