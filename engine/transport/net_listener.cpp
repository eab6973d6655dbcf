#include "engine/transport/net_listener.h"

#include "engine/session_context.h"
#include "engine/transport/host_lookup.h"
#include "engine/transport/loopback_twins.h"
#include "engine/transport/net_client.h"
#include "engine/transport/net_connection.h"
#include "engine/transport/net_timeouts.h"
#include "engine/transport/peer_account.h"
#include "engine/transport/port_desk.h"
#include "engine/transport/transport_texts.h"
#include "foundation/channel/sock_protocol.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace NetListener {

namespace {

using Clock = std::chrono::steady_clock;

// Waits for a connection on either twin, the engine's stop or the "Close";
// a twin another program holds is tried again at `retakeAt` (when set).
// Empty text: `ready` is a listening descriptor with a connection waiting,
// or -1 when it is time to try the taken twins. The twins take turns
// (`turn`), so a flood on one never keeps the other's clients waiting.
QString waitForConnection(SessionContext& c, const LoopbackTwins& twins, std::optional<Clock::time_point> retakeAt,
                          int& turn, int& ready) {
    for (;;) {
        int timeoutMs = -1;
        if (retakeAt) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*retakeAt - Clock::now()).count();
            if (left <= 0) {
                ready = -1;
                return {};
            }
            timeoutMs = int(std::min<qint64>(left, kRetakeMs));
        }
        const std::array<int, 2> listening = twins.fds();
        // A negative descriptor is left out of the poll.
        pollfd fds[4] = {{listening[0], POLLIN, 0},
                         {listening[1], POLLIN, 0},
                         {c.stopFd(), POLLIN, 0},
                         {c.closeFd(), POLLIN, 0}};
        const int n = ::poll(fds, 4, timeoutMs);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return TransportTexts::AcceptFailed;
        if (fds[2].revents & POLLIN) return TransportTexts::Stopped;
        if (fds[3].revents & POLLIN) return TransportTexts::ServerClosing;
        for (int k = 0; k < 2; ++k) {
            const int i = (turn + k) % 2;
            if (!fds[i].revents) continue;
            turn = (i + 1) % 2;
            ready = fds[i].fd;
            return {};
        }
    }
}

// Whether a program listens on a taken twin: what holds a twin without
// listening (a socket of the port an earlier run left still closing) names
// nobody and lets go soon.
bool Listened(const LoopbackTwins& twins, int port) {
    const QVector<LoopbackTwins::Taken> taken = twins.taken();
    return std::any_of(taken.cbegin(), taken.cend(), [port](const LoopbackTwins::Taken& t) {
        return PeerAccount::HolderOfPort(port, t.family) != PeerAccount::kUnknown;
    });
}

// Another program's socket holds a twin: the log and the main program hear
// whose, and the server goes on waiting for the twin.
void TellTaken(SessionContext& c, const LoopbackTwins& twins, int port) {
    const SessionRecord& r = c.record();
    QStringList holders;
    QStringList addresses;
    for (const LoopbackTwins::Taken& t : twins.taken()) {
        addresses << (t.family == AF_INET6 ? QStringLiteral("::1") : QStringLiteral("127.0.0.1"));
        // With ports of 1024 and above another account's program may have
        // taken it to hear the family's logins.
        const qint64 holder = PeerAccount::HolderOfPort(port, t.family);
        if (holder != PeerAccount::kUnknown) {
            const QString name = PeerAccount::Name(holder);
            c.log(TransportTexts::PortHeldBy.arg(t.address, name));
            if (!holders.contains(name)) holders << name;
        }
    }
    const QString separator = QStringLiteral("、");
    c.send(SockProtocol::ReRiseLine(r.kindText, r.sockNo, r.port, holders.join(separator), addresses.join(separator)));
}

// A port one listener of this engine serves is that listener's alone: a
// second one would share the sockets the main program holds, and the main
// program, which keeps one listener's number, could never close the other.
class PortClaim {
public:
    PortClaim(SessionContext& c, int port) : c_(c), held_(c.claimPort(port)) {}
    ~PortClaim() {
        if (held_) c_.releasePort();
    }
    PortClaim(const PortClaim&) = delete;
    PortClaim& operator=(const PortClaim&) = delete;
    bool held() const { return held_; }

private:
    SessionContext& c_;
    bool held_;
};

// A connection given no place hears why before it is closed, so its client
// says the server is busy rather than that the network failed. The socket is
// new and its buffer empty: the line goes out at once or not at all.
void TurnAway(int fd, const QByteArray& refusal) {
    [[maybe_unused]] const ssize_t sent =
        ::send(fd, refusal.constData(), size_t(refusal.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
    NetConnection refused(fd, -1, 0, {});
    refused.closeGracefully();
}

}  // namespace

bool LimitToLoginTime(NetConnection& net, const SessionRecord& record, bool underWay) {
    if (underWay) {
        net.setTimeoutMs(NetTimeouts::NetworkMs());
        return true;
    }
    const qint64 left = record.loginTimeoutMs - record.started.elapsed();
    if (left <= 0) return false;
    net.setTimeoutMs(int(std::min<qint64>(left, NetTimeouts::NetworkMs())));
    return true;
}

SessionOutcome Serve(SessionContext& c, const char* service, int fallbackPort, char letter, const QByteArray& refusal,
                     Dialogue dialogue) {
    SessionRecord& r = c.record();
    const int port = NetClient::PortOf(r.port, service, fallbackPort);
    const PortClaim claim(c, port);
    if (!claim.held()) {
        c.log(TransportTexts::BindFailed);
        c.send(SockProtocol::ReRiseLine(r.kindText, r.sockNo, r.port));
        return {};
    }
    // The main program's own sockets, where it holds the port.
    const std::unique_ptr<LoopbackTwins> held = PortDesk::Twins(port, {c.stopFd(), c.closeFd()});
    if (!held) {
        c.log(c.stopping() ? TransportTexts::Stopped : TransportTexts::ServerClosing);
        return {};
    }
    LoopbackTwins& twins = *held;
    if (const QString failure = twins.failure(); !failure.isEmpty()) {
        c.log(failure);
        c.send(SockProtocol::ReRiseLine(r.kindText, r.sockNo, r.port));
        return {};
    }
    const auto nextRetake = [&twins] {
        return twins.taken().isEmpty() ? std::optional<Clock::time_point>()
                                       : Clock::now() + std::chrono::milliseconds(kRetakeMs);
    };
    // A twin in the way with no program listening there is told only if it
    // is still in the way after kClosingWaitMs.
    constexpr Clock::time_point kTold = Clock::time_point::max();
    Clock::time_point tellAt = kTold;
    if (!twins.taken().isEmpty()) {
        c.log(TransportTexts::BindFailed);
        if (Listened(twins, port)) TellTaken(c, twins, port);
        else tellAt = Clock::now() + std::chrono::milliseconds(kClosingWaitMs);
        for (const LoopbackTwins::Taken& t : twins.taken()) c.log(TransportTexts::PortAwaited.arg(t.address));
    }
    std::optional<Clock::time_point> retakeAt = nextRetake();
    SessionOutcome outcome;
    int turn = 0;
    for (;;) {
        int listenFd = -1;
        const QString ended = waitForConnection(c, twins, retakeAt, turn, listenFd);
        if (!ended.isEmpty()) {
            c.log(ended);
            break;
        }
        if (listenFd < 0) {
            for (const QString& address : twins.retake()) c.log(TransportTexts::PortTakenBack.arg(address));
            if (tellAt != kTold && !twins.taken().isEmpty() && (Clock::now() >= tellAt || Listened(twins, port))) {
                TellTaken(c, twins, port);
                tellAt = kTold;
            }
            retakeAt = nextRetake();
            continue;
        }
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        const int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED) continue;
            outcome = {true, TransportTexts::AcceptFailed};
            break;
        }
        const QString address = HostLookup::Numeric(peer);
        c.log(TransportTexts::Accepted.arg(QLatin1Char(letter)).arg(fd).arg(address));
        const int stopFd = c.stopFd();
        const qint64 account = PeerAccount::Of(fd);
        const int sockNo = c.startConnection(address, account, [fd, stopFd, dialogue](SessionContext& connection) {
            NetConnection net(fd, stopFd, NetTimeouts::NetworkMs(),
                              [&connection](const QString& text) { connection.log(text); });
            SessionOutcome result = dialogue(connection, net);
            net.closeGracefully();
            return result;
        });
        if (sockNo < 0) {
            TurnAway(fd, refusal);
            c.log(sockNo == SessionContext::kAccountShareTaken
                      ? TransportTexts::AccountShareTaken.arg(PeerAccount::Name(account))
                      : SockProtocol::LogNoFreeThread);
        }
    }
    return outcome;
}

}  // namespace NetListener
