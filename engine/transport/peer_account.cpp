#include "engine/transport/peer_account.h"

#include <QByteArray>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pwd.h>
#include <unistd.h>

namespace PeerAccount {

namespace {

// A socket in TIME_WAIT has no owner left; the kernel shows uid 0 for it.
constexpr int kTimeWait = TCP_TIME_WAIT;
// The kernel answers an exact query at once; a netlink socket that does not
// is given up on.
constexpr int kAnswerWaitMs = 1000;

bool SameFamily(const sockaddr_storage& a, const sockaddr_storage& b) {
    return a.ss_family == b.ss_family && (a.ss_family == AF_INET || a.ss_family == AF_INET6);
}

const sockaddr_in& V4(const sockaddr_storage& a) { return reinterpret_cast<const sockaddr_in&>(a); }
const sockaddr_in6& V6(const sockaddr_storage& a) { return reinterpret_cast<const sockaddr_in6&>(a); }

quint16 PortOf(const sockaddr_storage& a) { return a.ss_family == AF_INET ? V4(a).sin_port : V6(a).sin6_port; }

// The address in network order into the kernel's four words.
void PutAddress(const sockaddr_storage& a, __be32 (&words)[4]) {
    if (a.ss_family == AF_INET) words[0] = V4(a).sin_addr.s_addr;
    else std::memcpy(words, &V6(a).sin6_addr, sizeof words);
}

// The client's socket is the one whose own end is the peer address and whose
// far end is ours.
qint64 AskKernel(int nl, const sockaddr_storage& peer, const sockaddr_storage& local) {
    struct Request {
        nlmsghdr header;
        inet_diag_req_v2 query;
    } request{};
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    request.header.nlmsg_flags = NLM_F_REQUEST;
    request.query.sdiag_family = quint8(peer.ss_family);
    request.query.sdiag_protocol = IPPROTO_TCP;
    request.query.idiag_states = ~0U;
    request.query.id.idiag_sport = PortOf(peer);
    request.query.id.idiag_dport = PortOf(local);
    PutAddress(peer, request.query.id.idiag_src);
    PutAddress(local, request.query.id.idiag_dst);
    request.query.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    request.query.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(nl, &request, sizeof request, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) < 0)
        return kUnknown;
    pollfd ready{nl, POLLIN, 0};
    if (::poll(&ready, 1, kAnswerWaitMs) <= 0) return kUnknown;
    alignas(nlmsghdr) std::array<char, 8192> answer{};
    const ssize_t got = ::recv(nl, answer.data(), answer.size(), 0);
    if (got <= 0) return kUnknown;
    int left = int(got);
    for (auto* h = reinterpret_cast<nlmsghdr*>(answer.data()); NLMSG_OK(h, left); h = NLMSG_NEXT(h, left)) {
        if (h->nlmsg_type != SOCK_DIAG_BY_FAMILY || h->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg))) break;
        const auto* found = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
        if (found->idiag_state == kTimeWait) break;
        return qint64(found->idiag_uid);
    }
    return kUnknown;
}

// One address:port of /proc/net/tcp{,6} as the kernel prints it: the words
// of the address as the machine holds them, in hex, and the port.
QByteArray ProcAddress(const sockaddr_storage& a) {
    char text[64];
    if (a.ss_family == AF_INET) {
        std::snprintf(text, sizeof text, "%08X:%04X", unsigned(V4(a).sin_addr.s_addr), unsigned(ntohs(V4(a).sin_port)));
    } else {
        quint32 w[4];
        std::memcpy(w, &V6(a).sin6_addr, sizeof w);
        std::snprintf(text, sizeof text, "%08X%08X%08X%08X:%04X", unsigned(w[0]), unsigned(w[1]), unsigned(w[2]),
                      unsigned(w[3]), unsigned(ntohs(V6(a).sin6_port)));
    }
    return QByteArray(text);
}

}  // namespace

qint64 FromSockDiag(const sockaddr_storage& peer, const sockaddr_storage& local) {
    if (!SameFamily(peer, local)) return kUnknown;
    const int nl = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (nl < 0) return kUnknown;
    const qint64 account = AskKernel(nl, peer, local);
    ::close(nl);
    return account;
}

qint64 FromProcNet(const sockaddr_storage& peer, const sockaddr_storage& local) {
    if (!SameFamily(peer, local)) return kUnknown;
    std::FILE* table = std::fopen(peer.ss_family == AF_INET ? "/proc/net/tcp" : "/proc/net/tcp6", "re");
    if (!table) return kUnknown;
    const QByteArray ours = ProcAddress(peer);
    const QByteArray theirs = ProcAddress(local);
    qint64 account = kUnknown;
    // "sl local rem st tx:rx tr:when retrnsmt uid ...", one socket a line.
    char line[512];
    while (std::fgets(line, sizeof line, table)) {
        char own[64], far[64];
        unsigned state = 0;
        unsigned long uid = 0;
        if (std::sscanf(line, " %*s %63s %63s %x %*s %*s %*s %lu", own, far, &state, &uid) != 4) continue;
        if (ours != own || theirs != far) continue;
        if (int(state) != kTimeWait) account = qint64(uid);
        break;
    }
    std::fclose(table);
    return account;
}

qint64 HolderOfPort(int port, int family) {
    const auto address = [port](int addressFamily, const char* text) {
        sockaddr_storage a{};
        a.ss_family = sa_family_t(addressFamily);
        if (addressFamily == AF_INET) {
            reinterpret_cast<sockaddr_in&>(a).sin_port = htons(quint16(port));
            ::inet_pton(AF_INET, text, &reinterpret_cast<sockaddr_in&>(a).sin_addr);
        } else {
            reinterpret_cast<sockaddr_in6&>(a).sin6_port = htons(quint16(port));
            ::inet_pton(AF_INET6, text, &reinterpret_cast<sockaddr_in6&>(a).sin6_addr);
        }
        return ProcAddress(a);
    };
    // The addresses a socket in the way shows in the tables: the loopback
    // address itself and every address; for 127.0.0.1 also an IPv6 socket
    // that takes IPv4 (its mapped form, or every address: the table does not
    // say whether such a socket takes IPv6 alone).
    struct Table {
        const char* path;
        QByteArray addresses[2];
    };
    const Table v4[] = {{"/proc/net/tcp", {address(AF_INET, "127.0.0.1"), address(AF_INET, "0.0.0.0")}},
                        {"/proc/net/tcp6", {address(AF_INET6, "::ffff:127.0.0.1"), address(AF_INET6, "::")}}};
    const Table v6[] = {{"/proc/net/tcp6", {address(AF_INET6, "::1"), address(AF_INET6, "::")}}};
    const auto tables = family == AF_INET6 ? std::span<const Table>(v6) : std::span<const Table>(v4);
    // Only a listening socket is a program's: a connection still closing
    // from an earlier run has lost its owner, and the kernel shows uid 0
    // (root) for it.
    constexpr unsigned kListen = TCP_LISTEN;
    for (const Table& t : tables) {
        std::FILE* table = std::fopen(t.path, "re");
        if (!table) continue;
        char line[512];
        while (std::fgets(line, sizeof line, table)) {
            char own[64];
            unsigned state = 0;
            unsigned long uid = 0;
            if (std::sscanf(line, " %*s %63s %*s %x %*s %*s %*s %lu", own, &state, &uid) != 3) continue;
            if (state != kListen || (t.addresses[0] != own && t.addresses[1] != own)) continue;
            std::fclose(table);
            return qint64(uid);
        }
        std::fclose(table);
    }
    return kUnknown;
}

qint64 Of(int fd) {
    sockaddr_storage peer{}, local{};
    socklen_t peerLength = sizeof peer, localLength = sizeof local;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) return kUnknown;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) return kUnknown;
    const qint64 account = FromSockDiag(peer, local);
    return account != kUnknown ? account : FromProcNet(peer, local);
}

QString Name(qint64 account) {
    if (account < 0) return QStringLiteral("不明");
    passwd entry{};
    passwd* found = nullptr;
    std::array<char, 4096> room{};
    if (::getpwuid_r(uid_t(account), &entry, room.data(), room.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QStringLiteral("uid %1").arg(account);
}

}  // namespace PeerAccount
