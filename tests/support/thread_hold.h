// One thread of a program a test started, held still while the program's
// other threads go on (the system's tracing): a test makes the state it
// checks, such as a mail whose opening is under way when "Q" comes, instead
// of hoping the program is slow enough. Let go at the end of the scope.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sys/ptrace.h>
#include <sys/types.h>
#include <sys/wait.h>

namespace kivotest {

class ThreadHold {
public:
    ThreadHold() = default;
    ~ThreadHold() { release(); }
    ThreadHold(const ThreadHold&) = delete;
    ThreadHold& operator=(const ThreadHold&) = delete;

    // The id of the thread of the process with that name (as the system
    // keeps it, at most 15 characters), 0 when it has none.
    static pid_t Find(qint64 pid, const QString& name) {
        const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
        for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm(tasks + QLatin1Char('/') + task + QStringLiteral("/comm"));
            if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.readAll()).trimmed() == name)
                return pid_t(task.toLongLong());
        }
        return 0;
    }

    // Holds the thread; false, with why(), when it cannot be held.
    bool hold(pid_t thread) {
        release();
        if (ptrace(PTRACE_SEIZE, thread, nullptr, nullptr) != 0) return failed("PTRACE_SEIZE");
        thread_ = thread;
        if (ptrace(PTRACE_INTERRUPT, thread, nullptr, nullptr) != 0) return failed("PTRACE_INTERRUPT");
        int status = 0;
        if (waitpid(thread, &status, __WALL) != thread || !WIFSTOPPED(status)) return failed("waitpid");
        return true;
    }
    // The thread goes on from where it was held.
    void release() {
        if (thread_ != 0) ptrace(PTRACE_DETACH, thread_, nullptr, nullptr);
        thread_ = 0;
    }
    // Holding was refused by the system (its tracing rules), not failed.
    bool refused() const { return errno_ == EPERM; }
    QString why() const { return why_; }

private:
    bool failed(const char* step) {
        errno_ = errno;
        why_ = QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno_)));
        release();
        return false;
    }

    pid_t thread_ = 0;
    int errno_ = 0;
    QString why_;
};

}  // namespace kivotest
