/*
 * A background thread waits on an inotify watch of one folder and kills the given process at the
 * first entry whose name passes as a mail's, then ends. The watch is set before the thread starts,
 * so arrivals in between queue in the descriptor. Destruction stops and joins the thread before it
 * closes the descriptor the thread polls.
 */
#include "tests/support/receive_kill/filing_kill.h"

#include <QFile>

#include <climits>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace kivotest {

namespace {

// Bounds how long the destructor waits for a thread on a quiet folder to notice stop_.
constexpr int kPollMs = 50;

bool IsMailName(const char* name) {
    const size_t length = std::strlen(name);
    return length > 0 && name[0] != '.' && !(length >= 4 && std::strcmp(name + length - 4, ".inf") == 0);
}

}  // namespace

FilingKill::FilingKill(const QString& folder, pid_t pid) : pid_(pid) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) return;
    // A mail is moved in from the engine's folder, or written there when
    // the move has to copy.
    if (::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CREATE) < 0) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    thread_ = std::thread([this] { watch(); });
}

FilingKill::~FilingKill() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
}

void FilingKill::watch() {
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    while (!stop_) {
        pollfd ready{fd_, POLLIN, 0};
        if (::poll(&ready, 1, kPollMs) <= 0) continue;
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got <= 0) continue;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && IsMailName(event->name)) {
                ::kill(pid_, SIGKILL);
                fired_ = true;
                return;
            }
            // The length counts the name's padding too, so this lands on the next event of the
            // same read.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
}

}  // namespace kivotest
