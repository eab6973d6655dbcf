/*
 * Carries one request line and one answer line, the latter with open descriptors, over a Unix
 * stream socket, one exchange per connection. The asking side blocks its thread in poll until the
 * answer is whole; the serving side runs on socket notifiers, gathers each asker's bytes in
 * askers_ until a line break, then calls the answer function, sends its parcel in one message and
 * closes. In both directions the line break marks a complete text, so a connection that ends
 * without one counts as failed. Ask pumps no events, so a Desk living on the same thread could not
 * answer it.
 */
#include "platform/descriptor_desk.h"

#include "platform/kivo_map_folder.h"

#include <QFile>
#include <QSocketNotifier>
#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace DescriptorDesk {

namespace {

// A desk whose backlog is full is tried again this often.
constexpr int kBusyRetryMs = 100;

// The descriptors of a message's control data, made ours.
void takeFds(msghdr& message, std::vector<int>& into) {
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
        // cmsg_len counts the header too: on a 64-bit machine two descriptors give 24, less
        // CMSG_LEN(0) = 16 leaves 8 bytes, so count is 2.
        const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < count; ++i) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
            into.push_back(fd);
        }
    }
}

void closeAll(std::vector<int>& fds) {
    for (int fd : fds) ::close(fd);
    fds.clear();
}

// Waits until fd (when not -1) is readable, a wake descriptor is or the
// time is over: false for a wake.
bool waitReadable(int fd, const std::vector<int>& wakeFds, int timeoutMs = -1) {
    // poll skips an entry with a negative descriptor, so fd -1 turns this into a pause that a wake
    // can cut short.
    std::vector<pollfd> set{{fd, POLLIN, 0}};
    for (int w : wakeFds)
        if (w >= 0) set.push_back({w, POLLIN, 0});
    for (;;) {
        const int n = ::poll(set.data(), nfds_t(set.size()), timeoutMs);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // Only the wake entries are looked at, so a wake wins even when fd is readable as well. On
        // a timeout no revents is set and the result is true.
        return std::none_of(set.begin() + 1, set.end(), [](const pollfd& p) { return p.revents != 0; });
    }
}

// Connects to the desk; -1 when nobody serves it (or a wake came first).
int connectTo(const QString& path, const std::vector<int>& wakeFds) {
    sockaddr_un address{};
    if (!KivoMapFolder::socketAddress(path, address)) return -1;
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) return -1;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
        // Kept before close, which may overwrite errno.
        const int error = errno;
        ::close(fd);
        // A full backlog: the holder is busy, not gone.
        if (error != EAGAIN && error != EINTR) return -1;
        // Each round uses a fresh socket. There is no limit on the rounds: while the backlog stays
        // full, only a wake or a failed poll ends the wait.
        if (!waitReadable(-1, wakeFds, kBusyRetryMs)) return -1;
    }
}

}  // namespace

std::optional<Parcel> Ask(const QString& path, const QByteArray& request, const std::vector<int>& wakeFds) {
    const int fd = connectTo(path, wakeFds);
    if (fd < 0) return std::nullopt;
    // The request itself must hold no line break, as the desk reads only up to the first one.
    const QByteArray line = request + '\n';
    // MSG_NOSIGNAL makes a desk that has already closed show up as an error here instead of a
    // SIGPIPE that would end the program. A partly sent line counts as failed too.
    if (::send(fd, line.constData(), size_t(line.size()), MSG_NOSIGNAL) != line.size()) {
        ::close(fd);
        return std::nullopt;
    }
    Parcel parcel;
    while (!parcel.text.endsWith('\n')) {
        if (!waitReadable(fd, wakeFds)) break;
        char buffer[kMaxTextBytes];
        // Room for kMaxFds descriptors, aligned for the headers that the CMSG macros read in
        // place.
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMaxFds)];
        iovec part{buffer, sizeof buffer};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(fd, &message, MSG_CMSG_CLOEXEC);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // Taken before the checks below, so that the descriptors of an answer that is then
        // rejected are in the parcel and get closed.
        if (n > 0) takeFds(message, parcel.fds);
        if (n <= 0 || parcel.text.size() + n > kMaxTextBytes) break;
        parcel.text.append(buffer, n);
    }
    ::close(fd);
    // The answer is cut off, too long or was stopped by a wake: whatever descriptors came with it
    // are closed, since the caller gets no parcel to close them from.
    if (!parcel.text.endsWith('\n')) {
        closeAll(parcel.fds);
        return std::nullopt;
    }
    parcel.text.chop(1);
    return parcel;
}

// Any failure here leaves listenFd_ at -1, which listening() reports.
Desk::Desk(const QString& path, Answer answer, QObject* parent)
    : QObject(parent), path_(path), answer_(std::move(answer)) {
    sockaddr_un address{};
    if (!KivoMapFolder::socketAddress(path, address)) return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return;
    // A socket a killed holder left: the path's folder is ours alone.
    ::unlink(QFile::encodeName(path).constData());
    // Connections beyond the backlog get EAGAIN, which connectTo takes as a reason to try again.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0) {
        qWarning("descriptor desk: cannot listen at %s: %s", qPrintable(path), std::strerror(errno));
        ::close(fd);
        return;
    }
    // Set only once the socket listens: the destructor removes the path only when this is set, so
    // a desk that failed to start leaves the path alone.
    listenFd_ = fd;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { acceptAll(); });
}

Desk::~Desk() {
    // Notifiers go before their descriptors are closed, so none is left watching a closed number.
    for (auto& [fd, asker] : askers_) {
        delete asker.notifier;
        ::close(fd);
    }
    if (listenFd_ < 0) return;
    delete notifier_;
    ::close(listenFd_);
    ::unlink(QFile::encodeName(path_).constData());
}

void Desk::acceptAll() {
    // One activation may stand for several waiting connections, so accept runs until it fails; the
    // listening socket is non-blocking and an empty queue ends the loop.
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        ucred peer{};
        socklen_t length = sizeof peer;
        // The kernel supplies the peer's user id, so the asker cannot state another one.
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::getuid()) {
            qWarning("descriptor desk: a request from user %d dropped", int(peer.uid));
            ::close(fd);
            continue;
        }
        auto* n = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(n, &QSocketNotifier::activated, this, [this, fd] { readFrom(fd); });
        askers_[fd].notifier = n;
    }
}

void Desk::readFrom(int fd) {
    auto it = askers_.find(fd);
    if (it == askers_.end()) return;
    char buffer[kMaxTextBytes];
    // One read per activation: the notifier fires again while bytes remain.
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    QByteArray& line = it->second.line;
    if (n > 0) line.append(buffer, n);
    const qsizetype end = line.indexOf('\n');
    if (end < 0) {
        // The asker closed, failed, or sent more than kMaxTextBytes without a line break.
        if (n <= 0 || line.size() > kMaxTextBytes) drop(fd);
        return;
    }
    // The answer may pump events and come back here: the asker is done with.
    const QByteArray request = line.left(end);
    forget(it->second.notifier);
    // line refers into the erased entry; from here on only the copied request may be used.
    askers_.erase(it);
    Parcel parcel = answer_ ? answer_(request) : Parcel{};
    // Descriptors past the eighth are not sent; they remain the holder's, like the rest.
    parcel.fds.resize(std::min<size_t>(parcel.fds.size(), kMaxFds));
    // At most 1023 bytes and the line break, which just fits the 1024 that Ask accepts.
    const QByteArray text = parcel.text.left(kMaxTextBytes - 1) + '\n';
    iovec part{const_cast<char*>(text.constData()), size_t(text.size())};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMaxFds)] = {};
    if (!parcel.fds.empty()) {
        message.msg_control = control;
        // The buffer length includes the padding, cmsg_len below does not: three descriptors on a
        // 64-bit machine give 32 and 28. It must be set before CMSG_FIRSTHDR, which checks it.
        message.msg_controllen = CMSG_SPACE(sizeof(int) * parcel.fds.size());
        cmsghdr* c = CMSG_FIRSTHDR(&message);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int) * parcel.fds.size());
        std::memcpy(CMSG_DATA(c), parcel.fds.data(), sizeof(int) * parcel.fds.size());
    }
    // MSG_DONTWAIT keeps a slow asker from stalling the event loop. The connection closes either
    // way, and without its line break Ask returns nothing.
    if (::sendmsg(fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT) != text.size())
        qWarning("descriptor desk: an answer could not be sent: %s", std::strerror(errno));
    ::close(fd);
}

// Disabling works at once, so the caller may close the descriptor before the notifier itself is
// deleted.
void Desk::forget(QSocketNotifier* notifier) {
    // It may be the one whose signal runs now.
    notifier->setEnabled(false);
    notifier->deleteLater();
}

// Closes without an answer, which Ask sees as the end of the connection.
void Desk::drop(int fd) {
    auto it = askers_.find(fd);
    if (it == askers_.end()) return;
    forget(it->second.notifier);
    askers_.erase(it);
    ::close(fd);
}

}  // namespace DescriptorDesk
