// The running processes of the machine, from /proc (in place of a process
// snapshot): each one's executable, the full path where we may read its
// link, else the bare name the kernel keeps.
#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

namespace ProcessList {

struct Process {
    qint64 pid = 0;
    QString executable;
};

std::vector<Process> Snapshot();

}  // namespace ProcessList
