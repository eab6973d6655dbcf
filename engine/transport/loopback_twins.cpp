#include "engine/transport/loopback_twins.h"

#include "engine/transport/transport_texts.h"

#include <QStringList>

#include <cerrno>
#include <utility>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// This order is the hand-over format: the first letter is for ::1, the second for 127.0.0.1. Both
// sides must keep it.
constexpr int kFamilies[2] = {AF_INET6, AF_INET};

}  // namespace

LoopbackTwins::LoopbackTwins(int port)
    : port_(port), twins_{Open(kFamilies[0], port), Open(kFamilies[1], port)} {}

LoopbackTwins::LoopbackTwins(int port, DescriptorDesk::Parcel handed, Holder again)
    : port_(port), twins_(Handed(port, handed)), holder_(std::move(again)) {}

LoopbackTwins::~LoopbackTwins() {
    for (const Twin& t : twins_)
        if (t.fd >= 0) ::close(t.fd);
}

// Every early return leaves fd at -1, and the state starts as Failed, so a path that sets no state
// reports a failure.
LoopbackTwins::Twin LoopbackTwins::Open(int family, int port) {
    Twin t;
    t.family = family;
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        // A computer without IPv6 has no ::1 to guard: 127.0.0.1 alone serves.
        t.state = family == AF_INET6 && errno == EAFNOSUPPORT ? State::Absent : State::Failed;
        t.failure = TransportTexts::SocketFailed;
        return t;
    }
    // Lets the port be bound again while old connections of an earlier listener still linger in
    // TIME_WAIT; a socket that is listening still blocks the bind.
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_storage at{};
    socklen_t length = 0;
    if (family == AF_INET) {
        auto& v4 = reinterpret_cast<sockaddr_in&>(at);
        v4.sin_family = AF_INET;
        v4.sin_port = htons(quint16(port));
        v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof v4;
    } else {
        // ::1 alone: IPv4 clients belong to the 127.0.0.1 twin.
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
        auto& v6 = reinterpret_cast<sockaddr_in6&>(at);
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(quint16(port));
        v6.sin6_addr = in6addr_loopback;
        length = sizeof v6;
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&at), length) < 0) {
        // Kept before close(), which may change errno.
        const int error = errno;
        ::close(fd);
        // IPv6 switched off on the loopback interface leaves no ::1.
        t.state = error == EADDRINUSE                                 ? State::Taken
                  : family == AF_INET6 && error == EADDRNOTAVAIL ? State::Absent
                                                                      : State::Failed;
        t.failure = TransportTexts::BindFailed;
        return t;
    }
    if (::listen(fd, SOMAXCONN) < 0) {
        ::close(fd);
        t.failure = TransportTexts::ListenFailed;
        return t;
    }
    t.fd = fd;
    t.state = State::Listening;
    return t;
}

// Turns a parcel into twins and leaves it without descriptors. Taken twins are marked as handed,
// so retake() asks the holder for them instead of binding.
std::array<LoopbackTwins::Twin, 2> LoopbackTwins::Handed(int port, DescriptorDesk::Parcel& parcel) {
    const QByteArray& letters = parcel.text;
    const qsizetype listening = letters.count('L');
    std::array<Twin, 2> twins;
    size_t next = 0;
    for (int i = 0; i < 2; ++i) {
        Twin& t = twins[size_t(i)];
        t.family = kFamilies[i];
        // The text is believed only when it has two letters and as many L as there are
        // descriptors. "TL" with one descriptor gives that one to the IPv4 twin; "LL" with one
        // makes both twins open here.
        const char letter = letters.size() == 2 && listening == qsizetype(parcel.fds.size()) ? letters[i] : 'F';
        switch (letter) {
        case 'L':
            t.fd = parcel.fds[next++];
            t.state = State::Listening;
            t.handed = true;
            break;
        case 'T':
            t.state = State::Taken;
            t.failure = TransportTexts::BindFailed;
            t.handed = true;
            break;
        case 'A': t.state = State::Absent; break;
        default: t = Open(t.family, port);
        }
    }
    // A parcel that does not tell its descriptors leaves none open.
    for (; next < parcel.fds.size(); ++next) ::close(parcel.fds[next]);
    // Each descriptor now belongs to a twin or is closed, so the parcel must not name it any
    // longer.
    parcel.fds.clear();
    return twins;
}

QByteArray LoopbackTwins::handOverText() const {
    QByteArray letters;
    for (const Twin& t : twins_) {
        switch (t.state) {
        case State::Listening: letters += 'L'; break;
        case State::Taken: letters += 'T'; break;
        case State::Absent: letters += 'A'; break;
        case State::Failed: letters += 'F'; break;
        }
    }
    return letters;
}

QString LoopbackTwins::failure() const {
    for (const Twin& t : twins_)
        if (t.state == State::Failed) return t.failure;
    return {};
}

QVector<LoopbackTwins::Taken> LoopbackTwins::taken() const {
    QVector<Taken> list;
    for (const Twin& t : twins_)
        if (t.state == State::Taken) list.push_back({t.family, AddressText(t.family, port_)});
    return list;
}

// One answer of the holder serves both twins, so it is kept for the rest of the pass. A twin that
// stays taken keeps its place for the next call.
QStringList LoopbackTwins::retake() {
    QStringList ours;
    std::optional<std::array<Twin, 2>> fromHolder;
    for (size_t i = 0; i < twins_.size(); ++i) {
        Twin& t = twins_[i];
        if (t.state != State::Taken) continue;
        if (t.handed && !fromHolder) {
            std::optional<DescriptorDesk::Parcel> parcel = holder_ ? holder_() : std::nullopt;
            if (!parcel) continue;  // the holder did not answer: asked again next time
            fromHolder = Handed(port_, *parcel);
        }
        // The exchange leaves an empty twin with fd -1 behind, so the closing loop below does not
        // close a descriptor that was claimed here.
        Twin again = t.handed ? std::exchange((*fromHolder)[i], Twin{}) : Open(t.family, port_);
        // Any other failure is waited out as the holder is.
        if (again.state == State::Failed) continue;
        t = again;
        if (t.state == State::Listening) ours << AddressText(t.family, port_);
    }
    // The holder sends all its listening twins, also one that is already ours; that second
    // descriptor is closed here.
    if (fromHolder)
        for (const Twin& unused : *fromHolder)
            if (unused.fd >= 0) ::close(unused.fd);
    return ours;
}

std::array<int, 2> LoopbackTwins::fds() const { return {twins_[0].fd, twins_[1].fd}; }

QString LoopbackTwins::AddressText(int family, int port) {
    return family == AF_INET6 ? QStringLiteral("[::1]:%1").arg(port) : QStringLiteral("127.0.0.1:%1").arg(port);
}
