// Whose socket a loopback connection comes from, as the local servers ask
// it of the kernel: both sources (the socket-diagnostics netlink and
// /proc/net) name the account of the connecting process, for IPv4 and IPv6;
// run as root, a client of another account (nobody, in a child process) is
// told apart from ours on either loopback address; without a connection nobody is named. A child that
// cannot connect ends the wait for it with a failure that says so.
#include "engine/transport/peer_account.h"
#include "tests/support/loopback_port.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A listening socket on the loopback address of the family, and its address.
int Listen(int family, sockaddr_storage& at) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    at = {};
    socklen_t length = 0;
    if (family == AF_INET) {
        auto& v4 = reinterpret_cast<sockaddr_in&>(at);
        v4.sin_family = AF_INET;
        v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof v4;
    } else {
        auto& v6 = reinterpret_cast<sockaddr_in6&>(at);
        v6.sin6_family = AF_INET6;
        v6.sin6_addr = in6addr_loopback;
        length = sizeof v6;
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&at), length) != 0 || ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

socklen_t LengthOf(const sockaddr_storage& at) {
    return at.ss_family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
}

struct Source {
    const char* name;
    std::function<qint64(int fd)> ask;
};

qint64 Ask(int fd, qint64 (*source)(const sockaddr_storage&, const sockaddr_storage&)) {
    sockaddr_storage peer{}, local{};
    socklen_t a = sizeof peer, b = sizeof local;
    ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &b);
    return source(peer, local);
}

// The connection of the child, accepted within the deadline; -1 when the
// child ended first (its exit status in why) or the deadline passed.
int AcceptFromChild(int listener, pid_t child, int timeoutMs, std::string& why) {
    for (int waited = 0; waited < timeoutMs; waited += 100) {
        pollfd ready{listener, POLLIN, 0};
        if (::poll(&ready, 1, 100) == 1) return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            why = WIFEXITED(status) ? "the child ended with " + std::to_string(WEXITSTATUS(status)) +
                                          " (2: it could not become nobody, 3: it could not connect)"
                                    : "the child was ended by signal " + std::to_string(WTERMSIG(status));
            return -1;
        }
    }
    why = "no connection within " + std::to_string(timeoutMs / 1000) + " s";
    return -1;
}

const Source kSources[] = {
    {"Both", [](int fd) { return PeerAccount::Of(fd); }},
    {"SockDiag", [](int fd) { return Ask(fd, &PeerAccount::FromSockDiag); }},
    {"ProcNet", [](int fd) { return Ask(fd, &PeerAccount::FromProcNet); }},
};

TEST(PeerAccount, EachSourceNamesTheAccountOfTheConnectingProcess) {
    for (const int family : {AF_INET, AF_INET6}) {
        sockaddr_storage at{};
        const int listener = Listen(family, at);
        if (listener < 0) {
            EXPECT_EQ(family, AF_INET6) << "no IPv4 loopback";
            continue;
        }
        const int client = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&at), LengthOf(at)), 0);
        const int accepted = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        ASSERT_GE(accepted, 0);
        for (const Source& source : kSources)
            EXPECT_EQ(source.ask(accepted), qint64(::geteuid())) << source.name << " family " << family;
        for (const int fd : {accepted, client, listener}) ::close(fd);
    }
}

TEST(PeerAccount, AClientOfAnotherAccountIsToldApart) {
    if (::geteuid() != 0) GTEST_SKIP() << "connecting as another local account (nobody) needs root";
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "this computer has no local account nobody";
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    for (const int family : {AF_INET, AF_INET6}) {
        SCOPED_TRACE(family == AF_INET ? "IPv4" : "IPv6");
        sockaddr_storage at{};
        const int listener = Listen(family, at);
        if (listener < 0 && family == AF_INET6) continue;  // no IPv6 here
        ASSERT_GE(listener, 0);
        const socklen_t length = LengthOf(at);
        int hold[2];
        ASSERT_EQ(::pipe2(hold, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Only plain system calls between fork and exit.
            char done = 0;
            if (::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(2);
            const int fd = ::socket(family, SOCK_STREAM, 0);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&at), length) != 0) ::_exit(3);
            ::close(hold[1]);
            [[maybe_unused]] const ssize_t got = ::read(hold[0], &done, 1);
            ::_exit(0);
        }
        ::close(hold[0]);
        // The child goes with the test, however the test ends.
        struct ChildGuard {
            pid_t pid;
            int hold;
            ~ChildGuard() {
                ::close(hold);
                if (::waitpid(pid, nullptr, WNOHANG) == 0) {
                    ::kill(pid, SIGKILL);
                    ::waitpid(pid, nullptr, 0);
                }
            }
        } guard{child, hold[1]};
        std::string why;
        const int accepted = AcceptFromChild(listener, child, 20000, why);
        ASSERT_GE(accepted, 0) << "waited for the connection of a child running as nobody: " << why;
        for (const Source& source : kSources) EXPECT_EQ(source.ask(accepted), qint64(uid)) << source.name;
        EXPECT_EQ(PeerAccount::Name(qint64(uid)), QStringLiteral("nobody"));
        for (const int fd : {accepted, listener}) ::close(fd);
    }
}

TEST(PeerAccount, WithoutAConnectionNobodyIsNamed) {
    EXPECT_EQ(PeerAccount::Of(-1), PeerAccount::kUnknown);
    EXPECT_EQ(PeerAccount::Name(PeerAccount::kUnknown), QStringLiteral("不明"));
}

// The port a local server could not open on a loopback address: the socket
// in the way is found whether it listens on that address or on every
// address (of IPv6, taking IPv4 too), a socket on the other loopback address
// is not in the way, and a port nobody holds has no holder.
TEST(PeerAccount, TheHolderOfAPortIsTheAccountOfTheSocketInTheWay) {
    const qint64 us = qint64(::geteuid());
    const struct {
        const char* holds;
        qint64 ipv4, ipv6;  // the holder found for 127.0.0.1 and for ::1
    } cases[] = {
        {"127.0.0.1", us, PeerAccount::kUnknown},
        {"0.0.0.0", us, PeerAccount::kUnknown},
        {"::1", PeerAccount::kUnknown, us},
        {"::", us, us},
    };
    for (const auto& c : cases) {
        // A port of the test's own: no other test's socket shows on it.
        const int port = kivotest::FreeLoopbackPort();
        sockaddr_storage at{};
        const socklen_t length = kivotest::SocketAddress(c.holds, port, at);
        if (at.ss_family == AF_INET6 && !kivotest::HasIpv6Loopback()) continue;
        const int fd = ::socket(at.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int v6Only = std::string(c.holds) == "::1" ? 1 : 0;
        if (at.ss_family == AF_INET6) ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &v6Only, sizeof v6Only);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&at), length), 0) << c.holds;
        ASSERT_EQ(::listen(fd, 1), 0);
        EXPECT_EQ(PeerAccount::HolderOfPort(port, AF_INET), c.ipv4) << c.holds;
        EXPECT_EQ(PeerAccount::HolderOfPort(port, AF_INET6), c.ipv6) << c.holds;
        ::close(fd);
        EXPECT_EQ(PeerAccount::HolderOfPort(port, AF_INET), PeerAccount::kUnknown) << c.holds;
        EXPECT_EQ(PeerAccount::HolderOfPort(port, AF_INET6), PeerAccount::kUnknown) << c.holds;
    }
}

// What is left of the port's connections once nobody listens there (an
// earlier run's, still open or closing) is no program holding it: the
// kernel shows root for a connection whose owner has gone.
TEST(PeerAccount, AConnectionOfThePortWithoutAListenerNamesNobody) {
    sockaddr_storage at{};
    const int listener = Listen(AF_INET, at);
    ASSERT_GE(listener, 0);
    const int port = ntohs(reinterpret_cast<const sockaddr_in&>(at).sin_port);
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&at), LengthOf(at)), 0);
    const int accepted = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(accepted, 0);
    EXPECT_EQ(PeerAccount::HolderOfPort(port, AF_INET), qint64(::geteuid()));
    ::close(listener);
    EXPECT_EQ(PeerAccount::HolderOfPort(port, AF_INET), PeerAccount::kUnknown) << "open";
    ::close(accepted);
    EXPECT_EQ(PeerAccount::HolderOfPort(port, AF_INET), PeerAccount::kUnknown) << "closing";
    ::close(client);
}

}  // namespace
