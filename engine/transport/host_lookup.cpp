/*
 * Resolves a host to IPv4 addresses on a detached thread while the caller polls for the result,
 * the stop descriptor and the time limit. Thread and caller share one Pending: the thread fills
 * it, then writes to its eventfd, and the caller reads the result only after that descriptor turns
 * readable. A caller that gives up simply drops its share, and the thread finishes alone.
 */
#include "engine/transport/host_lookup.h"

#include "engine/transport/transport_texts.h"

#include <cerrno>
#include <memory>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace HostLookup {

namespace {

// Shared with the lookup thread, which may outlive a session that gave up.
struct Pending {
    int doneFd = -1;
    int error = 0;
    Entry entry;
    // Runs when the last of the two owners lets go, so the thread never writes to a descriptor
    // number that was closed and given to something else.
    ~Pending() {
        if (doneFd >= 0) ::close(doneFd);
    }
};

void lookUp(const QByteArray& host, bool byAddress, Pending& p) {
    if (byAddress) {
        in_addr address{};
        ::inet_pton(AF_INET, host.constData(), &address);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr = address;
        char name[NI_MAXHOST] = {};
        // NI_NAMEREQD makes an address without a name fail. That is no lookup error: the address
        // text itself becomes the official name and p.error stays 0.
        const int rc = ::getnameinfo(reinterpret_cast<sockaddr*>(&sa), sizeof sa, name, sizeof name, nullptr, 0,
                                     NI_NAMEREQD);
        p.entry.officialName = rc == 0 ? QString::fromLocal8Bit(name) : QString::fromLatin1(host);
        p.entry.addresses.append(address.s_addr);
        return;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // One socket type keeps getaddrinfo from listing each address once for every type.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* list = nullptr;
    p.error = ::getaddrinfo(host.constData(), nullptr, &hints, &list);
    if (p.error != 0) return;
    for (const addrinfo* a = list; a; a = a->ai_next) {
        if (a->ai_canonname && p.entry.officialName.isEmpty())
            p.entry.officialName = QString::fromLocal8Bit(a->ai_canonname);
        const quint32 address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
        // Repeated addresses are dropped and the resolver's order is kept.
        if (!p.entry.addresses.contains(address)) p.entry.addresses.append(address);
    }
    ::freeaddrinfo(list);
    if (p.entry.officialName.isEmpty()) p.entry.officialName = QString::fromLocal8Bit(host);
}

QString ownHostName() {
    // The last byte is kept out of gethostname's reach, so a name cut short still ends in a zero.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == 0) return QStringLiteral("localhost");
    return QString::fromLocal8Bit(name);
}

}  // namespace

QString Dotted(quint32 address) {
    in_addr a{};
    a.s_addr = address;
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &a, text, sizeof text);
    return QString::fromLatin1(text);
}

QString Numeric(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    const void* bytes = nullptr;
    if (address.ss_family == AF_INET) bytes = &reinterpret_cast<const sockaddr_in&>(address).sin_addr;
    else if (address.ss_family == AF_INET6) bytes = &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
    if (!bytes || !::inet_ntop(address.ss_family, bytes, text, sizeof text)) return QString();
    return QString::fromLatin1(text);
}

bool Run(const QString& host, int stopFd, Entry& entry, QString& failure,
         const std::function<void(const QString&)>& log) {
    const QByteArray name = host.toLocal8Bit();
    const bool loopback = host == QStringLiteral("127.0.0.1");
    in_addr probe{};
    const bool byAddress = !loopback && ::inet_pton(AF_INET, name.constData(), &probe) == 1;

    auto pending = std::make_shared<Pending>();
    pending->doneFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (pending->doneFd < 0) {
        failure = TransportTexts::LookupError.arg(errno);
        return false;
    }
    try {
        // The lambda holds its own copies of the shared pointer and the name, because Run may
        // return long before the resolver does.
        std::thread([pending, name, byAddress] {
            lookUp(name, byAddress, *pending);
            const quint64 one = 1;
            if (::write(pending->doneFd, &one, sizeof one) < 0) pending->error = EAI_SYSTEM;
        }).detach();
    } catch (const std::system_error& e) {
        failure = TransportTexts::LookupError.arg(e.code().value());
        return false;
    }

    pollfd fds[2] = {{pending->doneFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
    int n;
    do {
        // Without a stop descriptor only the first entry is polled.
        n = ::poll(fds, stopFd >= 0 ? 2 : 1, kWaitMs);
    } while (n < 0 && errno == EINTR);
    // The stop is tested before the result, so it wins when both are ready.
    if (stopFd >= 0 && (fds[1].revents & POLLIN)) {
        failure = TransportTexts::Stopped;
        return false;
    }
    if (n <= 0) {
        failure = TransportTexts::TimedOut;
        return false;
    }
    if (pending->error != 0) {
        failure = TransportTexts::LookupError.arg(pending->error);
        return false;
    }
    // The thread wrote to the eventfd after its last change to the entry, so the copy is of a
    // finished result.
    entry = pending->entry;
    if (entry.addresses.isEmpty()) {
        failure = TransportTexts::LookupError.arg(EAI_NODATA);
        return false;
    }
    if (loopback) entry.officialName = ownHostName();
    for (const QString& alias : entry.aliases) log(TransportTexts::AliasLine.arg(alias));
    for (const quint32 address : entry.addresses) log(TransportTexts::AddressLine.arg(Dotted(address)));
    return true;
}

}  // namespace HostLookup
