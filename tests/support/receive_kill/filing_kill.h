// A kill -9 at the moment a receive has filed a mail: the process is killed
// as soon as a mail file comes into a box folder, before the program can
// write the mail's row (it syncs the file first). A kill test's point
// between a mail's file and its row, found by the file's coming, not by a
// guess of the time.
#pragma once

#include <QString>

#include <atomic>
#include <sys/types.h>
#include <thread>

namespace kivotest {

class FilingKill {
public:
    // Watches folder (ending in "/") from now on; a name beginning with "."
    // (a temporary file) or ending in ".inf" (an index) is no mail.
    FilingKill(const QString& folder, pid_t pid);
    ~FilingKill();
    FilingKill(const FilingKill&) = delete;
    FilingKill& operator=(const FilingKill&) = delete;

    // Whether the watch could start (an inotify watch on the folder).
    bool watching() const { return fd_ >= 0; }
    // The process was killed at a mail's coming.
    bool fired() const { return fired_.load(); }

private:
    void watch();

    pid_t pid_;
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

}  // namespace kivotest
