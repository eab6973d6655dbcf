#include "platform/process_list.h"

#include <QDir>
#include <QFile>

#include <climits>
#include <sys/stat.h>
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

// ":0.0" and ":0" are one display: the screen number is left out.
QByteArray displayOnly(QByteArray display) {
    const int colon = display.lastIndexOf(':');
    const int dot = display.indexOf('.', colon);
    if (colon >= 0 && dot > colon) display.truncate(dot);
    return display;
}

// The DISPLAY of a process's environment; empty when it has none or we may
// not read it. An environment is small: a bounded read is all of it.
QByteArray displayOf(const QByteArray& procDir) {
    QFile environ(QFile::decodeName(procDir + "/environ"));
    if (!environ.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& entry : environ.read(1 << 20).split('\0'))
        if (entry.startsWith("DISPLAY=")) return displayOnly(entry.mid(8));
    return {};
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

bool OfThisDesktop(qint64 pid) {
    const QByteArray dir = "/proc/" + QByteArray::number(pid);
    struct stat owner {};
    if (::stat(dir.constData(), &owner) != 0 || owner.st_uid != ::getuid()) return false;
    const QByteArray ours = displayOnly(qgetenv("DISPLAY"));
    const QByteArray theirs = displayOf(dir);
    return ours.isEmpty() || theirs.isEmpty() || ours == theirs;
}

}  // namespace ProcessList
