/*
 * Links a signal handler to a Qt notifier through the process-wide endPipe. The object that
 * creates the pair owns it; another made meanwhile stays unarmed.
 */
#include "platform/end_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int endPipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT};

void OnEndSignal(int) {
    // The handler may run between a failed call and the check of its errno.
    const int saved = errno;
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(endPipe[1], &c, 1);
    errno = saved;
}

}  // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent) {
    if (endPipe[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, endPipe) != 0) {
        endPipe[0] = endPipe[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(endPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        // Emptied in full, so signals that arrive close together may give a single arrived().
        char buffer[16];
        while (::read(endPipe[0], buffer, sizeof buffer) > 0) {
        }
        emit arrived();
    });
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals) sigaction(s, &action, nullptr);
}

EndSignals::~EndSignals() {
    if (!notifier_) return;
    // The default actions return first, so the handler cannot write to a closed descriptor.
    for (int s : kSignals) std::signal(s, SIG_DFL);
    delete notifier_;
    ::close(endPipe[0]);
    ::close(endPipe[1]);
    endPipe[0] = endPipe[1] = -1;
}
