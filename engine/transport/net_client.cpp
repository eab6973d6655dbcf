/*
 * Provides the steps that take a client session from its settings to a socket with a connection
 * under way: the port, the host's addresses, then the connect. LookUp must succeed first, since
 * Connect chooses among the addresses it filled in.
 */
#include "engine/transport/net_client.h"

#include "engine/session_context.h"
#include "engine/transport/route_probe.h"
#include "engine/transport/transport_texts.h"

#include <cerrno>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace NetClient {

int PortOf(int port, const char* service, int fallback) {
    if (port > 0) return port;
    servent entry{};
    servent* found = nullptr;
    // Holds the strings the entry points to. An unknown service can also return 0, with found left
    // null, so both are tested.
    char buffer[1024];
    if (::getservbyname_r(service, "tcp", &entry, buffer, sizeof buffer, &found) == 0 && found)
        return ntohs(quint16(found->s_port));
    return fallback;
}

bool LookUp(SessionContext& c, HostLookup::Entry& entry, QString& failure) {
    const auto log = [&c](const QString& text) { c.log(text); };
    if (!HostLookup::Run(c.record().host, c.stopFd(), entry, failure, log)) return false;
    c.log(TransportTexts::HostLine.arg(entry.officialName));
    return true;
}

int Connect(SessionContext& c, const HostLookup::Entry& entry, int port, QString& failure) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        failure = TransportTexts::SocketFailed;
        return -1;
    }
    const int chosen = RouteProbe::Choose(entry.addresses, c.stopFd(), [&c](const QString& t) { c.log(t); });
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(quint16(port));
    to.sin_addr.s_addr = entry.addresses.value(chosen);
    // On a non-blocking socket EINPROGRESS is the usual answer. Whether the connection came about
    // is known only later, from the socket's error state.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0 && errno != EINPROGRESS) {
        ::close(fd);
        failure = TransportTexts::ConnectFailed;
        return -1;
    }
    return fd;
}

}  // namespace NetClient
