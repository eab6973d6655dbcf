#include "platform/process_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <climits>
#include <csignal>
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

// A process's environment; empty when we may not read it, and for a process
// that has ended or is ending (its memory is gone). An environment is small:
// a bounded read is all of it.
QByteArray environmentOf(const QByteArray& procDir) {
    QFile environ(QFile::decodeName(procDir + "/environ"));
    if (!environ.open(QIODevice::ReadOnly)) return {};
    return environ.read(1 << 20);
}

// The process's status line, "pid (name) state ppid ... flags ...": empty
// once it is gone and reaped.
QByteArray statLineOf(const QByteArray& procDir) {
    QFile stat(QFile::decodeName(procDir + "/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return {};
    return stat.read(4096);
}

QByteArray displayIn(const QByteArray& environment) {
    for (const QByteArray& entry : environment.split('\0'))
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

bool StatSaysEnded(const QByteArray& statLine) {
    // The name may hold spaces and parentheses of its own: the fields begin
    // after its last ')'.
    const int close = statLine.lastIndexOf(')');
    if (close < 0) return true;
    const QList<QByteArray> fields = statLine.mid(close + 1).simplified().split(' ');
    // state ppid pgrp session tty_nr tpgid flags
    if (fields.size() < 7 || fields[0].isEmpty()) return true;
    const char state = fields[0][0];
    if (state == 'Z' || state == 'X' || state == 'x') return true;
    bool number = false;
    const qulonglong flags = fields[6].toULongLong(&number);
    constexpr qulonglong kExiting = 0x4;  // the kernel's PF_EXITING: on its way out
    return !number || (flags & kExiting) != 0;
}

bool KillProgram(qint64 pid, const QString& programName) {
    if (pid <= 0 || programName.isEmpty()) return false;
    const QByteArray dir = "/proc/" + QByteArray::number(pid);
    struct stat owner {};
    if (::stat(dir.constData(), &owner) != 0 || owner.st_uid != ::getuid()) return false;
    if (StatSaysEnded(statLineOf(dir))) return false;
    // A program file replaced while it ran shows " (deleted)" after its name.
    QString executable = exeLink(dir);
    const QString replaced = QStringLiteral(" (deleted)");
    if (executable.endsWith(replaced)) executable.chop(replaced.size());
    if (QFileInfo(executable).fileName() != programName) return false;
    return ::kill(pid_t(pid), SIGKILL) == 0;
}

bool OfThisDesktop(qint64 pid) {
    const QByteArray dir = "/proc/" + QByteArray::number(pid);
    struct stat owner {};
    if (::stat(dir.constData(), &owner) != 0 || owner.st_uid != ::getuid()) return false;
    // A client ended a moment ago (killed, not yet reaped) still has its
    // name in the list: its state tells it runs no more.
    if (StatSaysEnded(statLineOf(dir))) return false;
    // A process in its exec has no environment to read for a moment (its
    // parent already saw it start): it runs, and tells no display yet.
    const QByteArray environment = environmentOf(dir);
    const QByteArray ours = displayOnly(qgetenv("DISPLAY"));
    const QByteArray theirs = displayIn(environment);
    return ours.isEmpty() || theirs.isEmpty() || ours == theirs;
}

}  // namespace ProcessList
