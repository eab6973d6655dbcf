/*
 * Plays a prepared list of socket steps on one background thread, over either an accepted or an
 * outgoing connection. The builder methods only append closures to steps_; serve() or connectTo()
 * then starts the thread, and run() calls the closures in order until one returns false. The bytes
 * heard and the failure text reach the test under lock_, while done_ and skipped_ are atomics.
 * steps_ has no lock, so the script must be complete before the thread starts.
 */
#include "tests/engine/scripted_peer.h"

#include "platform/event_wait.h"
#include "tests/support/loopback_port.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace kivotest {

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(quint16(port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return at;
}

void setDeadline(int fd) {
    timeval tv{ScriptedPeer::kReadDeadlineMs / 1000, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

}  // namespace

// Shutting the listener down wakes a thread still blocked in accept4, so the join can return. The
// descriptor is closed only after the join, as the thread may still be using it. A script already
// running is not interrupted: the join waits for it.
ScriptedPeer::~ScriptedPeer() {
    if (listenFd_ >= 0) ::shutdown(listenFd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    if (listenFd_ >= 0) ::close(listenFd_);
}

ScriptedPeer& ScriptedPeer::say(const QByteArray& bytes) {
    steps_.push_back([bytes](int fd) {
        // MSG_NOSIGNAL turns a write to a closed connection into a failed step instead of a
        // SIGPIPE that would end the test program. A short send fails the step too.
        return ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    });
    return *this;
}

bool ScriptedPeer::readMore(int fd) {
    char buffer[65536];
    // Received without the lock, so heard() never waits for the network. Close, error and deadline
    // all give false.
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    std::lock_guard<std::mutex> guard(lock_);
    heard_.append(buffer, n);
    return true;
}

// The count runs over everything in heard_, so hearLines(2) after hearLines(1) waits for one more
// line, and returns at once if that line came along with the first.
ScriptedPeer& ScriptedPeer::hearLines(int count) {
    steps_.push_back([this, count](int fd) {
        for (;;) {
            {
                std::lock_guard<std::mutex> guard(lock_);
                if (heard_.count('\n') >= count) return true;
            }
            if (!readMore(fd)) return false;
        }
    });
    return *this;
}

ScriptedPeer& ScriptedPeer::hearUntil(const QByteArray& tail) {
    steps_.push_back([this, tail](int fd) {
        for (;;) {
            {
                std::lock_guard<std::mutex> guard(lock_);
                // The tail must be the very end of what was heard; with bytes after it in the same
                // read, the step goes on reading.
                if (heard_.endsWith(tail)) return true;
            }
            if (!readMore(fd)) return false;
        }
    });
    return *this;
}

ScriptedPeer& ScriptedPeer::skipUntil(const QByteArray& tail) {
    steps_.push_back([this, tail](int fd) {
        QByteArray last;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            skipped_ += n;
            // Keeping the last tail.size() bytes finds a tail split between reads: "x\r\n."
            // followed by "\r\n" still ends in "\r\n.\r\n". None of these bytes enter heard_, so
            // later steps do not count them.
            last = (last + QByteArray(buffer, n)).right(tail.size());
            if (last == tail) return true;
        }
    });
    return *this;
}

ScriptedPeer& ScriptedPeer::hearClose() {
    steps_.push_back([this](int fd) {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n == 0) return true;
            if (n < 0) return false;
            std::lock_guard<std::mutex> guard(lock_);
            heard_.append(buffer, n);
        }
    });
    return *this;
}

ScriptedPeer& ScriptedPeer::pause(int ms) {
    steps_.push_back([ms](int) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return true;
    });
    return *this;
}

ScriptedPeer& ScriptedPeer::then(std::function<void()> work) {
    steps_.push_back([work](int) {
        work();
        return true;
    });
    return *this;
}

ScriptedPeer& ScriptedPeer::close() {
    // Only shuts the connection down; run() owns the descriptor and closes it after the last step.
    steps_.push_back([](int fd) { return ::shutdown(fd, SHUT_RDWR) == 0; });
    return *this;
}

void ScriptedPeer::run(int fd) {
    for (size_t i = 0; i < steps_.size(); ++i) {
        if (!steps_[i](fd)) {
            std::lock_guard<std::mutex> guard(lock_);
            failure_ = QStringLiteral("step %1 of %2 did not complete").arg(i + 1).arg(steps_.size());
            break;
        }
    }
    if (fd >= 0) ::close(fd);
    // Set last, so once finished() is true the failure text is final.
    done_ = true;
}

int ScriptedPeer::serve() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at = loopback(0);
    socklen_t length = sizeof at;
    // Binding to port 0 lets the kernel choose, and getsockname writes the chosen port back into
    // `at`. Listening starts before the port is returned, so a client may connect at once.
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&at), sizeof at) < 0 || ::listen(listenFd_, 4) < 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&at), &length) < 0)
        return -1;
    thread_ = std::thread([this] {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            std::lock_guard<std::mutex> guard(lock_);
            failure_ = QStringLiteral("no connection came");
            done_ = true;
            return;
        }
        setDeadline(fd);
        run(fd);
    });
    return ntohs(at.sin_port);
}

void ScriptedPeer::connectTo(int port, const char* address) {
    sockaddr_storage at{};
    const socklen_t length = SocketAddress(address, port, at);
    const QString where = QStringLiteral("%1 port %2").arg(QString::fromLatin1(address)).arg(port);
    thread_ = std::thread([this, at, length, where] {
        const int fd = ::socket(at.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (length == 0 || fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&at), length) < 0) {
            if (fd >= 0) ::close(fd);
            std::lock_guard<std::mutex> guard(lock_);
            failure_ = QStringLiteral("could not connect to %1").arg(where);
            done_ = true;
            return;
        }
        setDeadline(fd);
        run(fd);
    });
}

bool ScriptedPeer::finished(int timeoutMs) {
    // Also true after a step gave up; failure() tells the two apart.
    return EventWait::until([this] { return done_.load(); }, timeoutMs);
}

QByteArray ScriptedPeer::heard() {
    std::lock_guard<std::mutex> guard(lock_);
    return heard_;
}

QString ScriptedPeer::failure() {
    std::lock_guard<std::mutex> guard(lock_);
    return failure_;
}

}  // namespace kivotest
