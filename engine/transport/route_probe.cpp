/*
 * Sends one echo request per address, each over its own non-blocking socket, then polls all the
 * sockets together with stopFd until one answers, a stop arrives or the time runs out. Build lays
 * out the packet and Checksum completes it; answered sorts the reply to a probe from the other
 * packets its socket received. Choose owns the sockets and closes them on every path that opened
 * some.
 */
#include "engine/transport/route_probe.h"

#include "engine/transport/host_lookup.h"
#include "engine/transport/transport_texts.h"

#include <QElapsedTimer>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <vector>

#include <netinet/in.h>
#include <netinet/ip.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace RouteProbe {

namespace {

// Engine-wide; their values only tell packets apart.
std::atomic<quint16> nextIdentifier{1};
std::atomic<quint16> nextSequence{1};

void storeLow16(quint8* at, quint16 v) {
    at[0] = quint8(v & 0xFF);
    at[1] = quint8(v >> 8);
}

// The count wraps after about 49.7 days, but the unsigned difference of two ticks stays right
// across one wrap.
quint32 tickNow() {
    using namespace std::chrono;
    return quint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

struct Probe {
    int fd = -1;
    bool raw = false;  // raw sockets see every ICMP packet, with its IP header
    quint16 identifier = 0;
    quint32 tick = 0;
};

// A raw socket first (it needs the right to open one), else a ping socket
// (allowed by the ping group range).
int openIcmp(bool& raw) {
    int fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_ICMP);
    raw = fd >= 0;
    if (fd < 0) fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_ICMP);
    return fd;
}

// Whether what arrived on the socket is the answer to its own request.
bool answered(const Probe& p, quint32 address) {
    quint8 buffer[324];
    sockaddr_in from{};
    socklen_t length = sizeof from;
    // Reads on until the socket is empty, so a stranger's packet on a raw socket cannot hide the
    // reply queued behind it.
    for (;;) {
        const ssize_t n = ::recvfrom(p.fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (n <= 0) return false;
        ssize_t at = 0;
        if (p.raw) {
            // The low four bits count the IP header in 32-bit words: 0x45 gives 5 * 4 = 20, so the
            // ICMP part starts at byte 20.
            at = (buffer[0] & 0x0F) * 4;
            if (n < at + 8 || from.sin_addr.s_addr != address) continue;
            const quint16 identifier = quint16(buffer[at + 4] | (buffer[at + 5] << 8));
            if (identifier != p.identifier) continue;
        }
        // A raw socket can also receive our own request when the address is this machine's; its
        // type is 8, so the loop passes over it.
        if (n >= at + 1 && buffer[at] == 0) return true;  // echo reply
    }
}

}  // namespace

quint16 Checksum(const quint8* bytes, int length) {
    // Carries above 16 bits are added back until none remain: 0x2FFFF becomes 0x10001, then
    // 0x0002, and its complement is 0xFFFD.
    quint32 sum = 0;
    for (int i = 0; i + 1 < length; i += 2) sum += quint32(bytes[i] | (bytes[i + 1] << 8));
    if (length % 2) sum += bytes[length - 1];
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(~sum & 0xFFFF);
}

Packet Build(quint16 identifier, quint16 sequence, quint32 tick) {
    Packet p{};
    p[0] = 8;
    p[1] = 0;
    storeLow16(&p[4], identifier);
    storeLow16(&p[6], sequence);
    storeLow16(&p[12], quint16(tick & 0xFFFF));
    storeLow16(&p[14], quint16(tick >> 16));
    for (int i = 0; i < 32; ++i) p[size_t(16 + i)] = quint8(0x20 + i);
    // Has to come last: the sum covers all the other bytes and counts its own field as the zero
    // that p{} left there.
    storeLow16(&p[2], Checksum(p.data(), kPacketSize));
    return p;
}

int Choose(const QVector<quint32>& addresses, int stopFd, const std::function<void(const QString&)>& log) {
    if (addresses.size() <= 1) return 0;
    std::vector<Probe> probes(size_t(addresses.size()));
    const auto closeAll = [&] {
        for (Probe& p : probes)
            if (p.fd >= 0) ::close(p.fd);
    };
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        Probe& p = probes[size_t(i)];
        p.fd = openIcmp(p.raw);
        // One socket that fails to open gives up the whole probe, even if earlier requests are
        // already out.
        if (p.fd < 0) {
            closeAll();
            log(TransportTexts::ProbeUnavailable.arg(HostLookup::Dotted(addresses[0])));
            return 0;
        }
        p.identifier = nextIdentifier++;
        p.tick = tickNow();
        const Packet packet = Build(p.identifier, nextSequence++, p.tick);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = addresses[i];
        if (!p.raw) {
            // A ping socket sets its own identifier; connecting it keeps other hosts' answers out.
            ::connect(p.fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
        }
        ::sendto(p.fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }

    int winner = -1;
    QElapsedTimer clock;
    clock.start();
    while (winner < 0 && clock.elapsed() < kWaitMs) {
        std::vector<pollfd> fds;
        for (const Probe& p : probes) fds.push_back({p.fd, POLLIN, 0});
        // Kept last, so that the count given to poll can leave it out when stopFd is negative.
        fds.push_back({stopFd, POLLIN, 0});
        const int n = ::poll(fds.data(), nfds_t(stopFd >= 0 ? fds.size() : fds.size() - 1),
                             int(kWaitMs - clock.elapsed()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || (stopFd >= 0 && (fds.back().revents & POLLIN))) break;
        // When several replies are ready in the same round, the lowest index wins.
        for (size_t i = 0; i < probes.size() && winner < 0; ++i)
            if (fds[i].revents && answered(probes[i], addresses[qsizetype(i)])) winner = int(i);
    }
    // A time-out and a stop both end as index 0, so the result alone does not tell them from a win
    // by the first address.
    if (winner < 0) winner = 0;
    closeAll();
    // Measured from the winner's own request, since the probes are sent one after another.
    const quint32 used = tickNow() - probes[size_t(winner)].tick;
    log(TransportTexts::ProbeWinner.arg(HostLookup::Dotted(addresses[winner])).arg(used));
    return winner;
}

}  // namespace RouteProbe
