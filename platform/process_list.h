// The running processes of the machine, from /proc (in place of a process
// snapshot): each one's executable, the full path where we may read its
// link, else the bare name the kernel keeps.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace ProcessList {

struct Process {
    qint64 pid = 0;
    QString executable;
};

std::vector<Process> Snapshot();

// Whether the process is this desktop's: our own user's, still running (not
// ended and waiting to be reaped), and shown on our X display when both name
// one. A program another account or another display runs is not ours to
// activate, close or take as already started.
bool OfThisDesktop(qint64 pid);

// Ends the process at once (SIGKILL, which a stopped process takes too) when
// it is a program of our own user by that name (its executable's file name)
// that has not ended: a process id the program went with and another took
// is left alone. True when the signal went.
bool KillProgram(qint64 pid, const QString& programName);

// Whether a process's /proc status line tells that it has ended: gone (no
// line), a zombie or dead, or on its way out. A process in its exec, whose
// environment cannot be read yet, has not ended.
bool StatSaysEnded(const QByteArray& statLine);

}  // namespace ProcessList
