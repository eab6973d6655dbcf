// Counts the opens of one file by any process (inotify): a page shown in a
// browser view is opened once for each load of it, so a page that loads
// itself again and again shows as opens that go on.
#pragma once

#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace kivotest {

class FileOpens {
public:
    // Counts from now on; watching() is false when the file cannot be watched.
    explicit FileOpens(const QString& path) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) watch_ = ::inotify_add_watch(fd_, path.toLocal8Bit().constData(), IN_OPEN);
    }
    ~FileOpens() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    bool watching() const { return fd_ >= 0 && watch_ >= 0; }

    // The opens seen since the watch began.
    int count() {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & IN_OPEN) ++opens_;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return opens_;
    }

private:
    int fd_ = -1;
    int watch_ = -1;
    int opens_ = 0;
};

}  // namespace kivotest
