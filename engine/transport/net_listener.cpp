#include "engine/transport/net_listener.h"

#include "engine/session_context.h"
#include "engine/transport/host_lookup.h"
#include "engine/transport/net_client.h"
#include "engine/transport/net_connection.h"
#include "engine/transport/net_timeouts.h"
#include "engine/transport/peer_account.h"
#include "engine/transport/transport_texts.h"
#include "foundation/channel/sock_protocol.h"

#include <algorithm>
#include <cerrno>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace NetListener {

int Listen(int port, QString& failure) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        failure = TransportTexts::SocketFailed;
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(quint16(port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) < 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        failure = TransportTexts::BindFailed;
        return -1;
    }
    if (::listen(fd, SOMAXCONN) < 0) {
        ::close(fd);
        failure = TransportTexts::ListenFailed;
        return -1;
    }
    return fd;
}

namespace {

// Waits without limit for a connection, the engine's stop or the "Close".
// Empty text: a connection waits.
QString waitForConnection(SessionContext& c, int listenFd) {
    for (;;) {
        pollfd fds[3] = {{listenFd, POLLIN, 0}, {c.stopFd(), POLLIN, 0}, {c.closeFd(), POLLIN, 0}};
        const int n = ::poll(fds, 3, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return TransportTexts::AcceptFailed;
        if (fds[1].revents & POLLIN) return TransportTexts::Stopped;
        if (fds[2].revents & POLLIN) return TransportTexts::ServerClosing;
        if (fds[0].revents) return {};
    }
}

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
    QString failure;
    const int listenFd = Listen(port, failure);
    if (listenFd < 0) {
        // Whose program holds the port: with ports of 1024 and above another
        // account's program may have taken it to hear the family's logins.
        const qint64 holder = errno == EADDRINUSE ? PeerAccount::HolderOfPort(port) : PeerAccount::kUnknown;
        c.log(failure);
        QString holderName;
        if (holder != PeerAccount::kUnknown) {
            holderName = PeerAccount::Name(holder);
            c.log(TransportTexts::PortHeldBy.arg(port).arg(holderName));
        }
        c.send(SockProtocol::ReRiseLine(r.kindText, r.sockNo, r.port, holderName));
        return {};
    }
    SessionOutcome outcome;
    for (;;) {
        const QString ended = waitForConnection(c, listenFd);
        if (!ended.isEmpty()) {
            c.log(ended);
            break;
        }
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        const int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED) continue;
            outcome = {true, TransportTexts::AcceptFailed};
            break;
        }
        const QString address = HostLookup::Dotted(peer.sin_addr.s_addr);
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
    ::close(listenFd);
    return outcome;
}

}  // namespace NetListener
