// Whose socket a loopback connection comes from, as the local servers ask
// it of the kernel: both sources (the socket-diagnostics netlink and
// /proc/net) name the account of the connecting process, for IPv4 and IPv6;
// run as root, a client of another account (nobody, in a child process) is
// told apart from ours; without a connection nobody is named. A child that
// cannot connect ends the wait for it with a failure that says so.
#include "engine/transport/peer_account.h"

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
    sockaddr_storage at{};
    const int listener = Listen(AF_INET, at);
    ASSERT_GE(listener, 0);
    int hold[2];
    ASSERT_EQ(::pipe2(hold, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only plain system calls between fork and exit.
        char done = 0;
        if (::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(2);
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof(sockaddr_in)) != 0) ::_exit(3);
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

TEST(PeerAccount, WithoutAConnectionNobodyIsNamed) {
    EXPECT_EQ(PeerAccount::Of(-1), PeerAccount::kUnknown);
    EXPECT_EQ(PeerAccount::Name(PeerAccount::kUnknown), QStringLiteral("不明"));
}

// The port a local server could not open: the socket holding it is found
// whether it listens on the loopback address or on every address, and a
// port nobody holds has no holder.
TEST(PeerAccount, TheHolderOfAPortIsTheAccountOfItsSocket) {
    sockaddr_storage at{};
    const int loopback = Listen(AF_INET, at);
    ASSERT_GE(loopback, 0);
    const int loopbackPort = ntohs(reinterpret_cast<sockaddr_in&>(at).sin_port);
    EXPECT_EQ(PeerAccount::HolderOfPort(loopbackPort), qint64(::geteuid()));

    const int any = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in every{};
    every.sin_family = AF_INET;
    socklen_t length = sizeof every;
    ASSERT_EQ(::bind(any, reinterpret_cast<sockaddr*>(&every), sizeof every), 0);
    ASSERT_EQ(::listen(any, 1), 0);
    ASSERT_EQ(::getsockname(any, reinterpret_cast<sockaddr*>(&every), &length), 0);
    const int anyPort = ntohs(every.sin_port);
    EXPECT_EQ(PeerAccount::HolderOfPort(anyPort), qint64(::geteuid())) << "listening on every address";

    for (const int fd : {loopback, any}) ::close(fd);
    EXPECT_EQ(PeerAccount::HolderOfPort(loopbackPort), PeerAccount::kUnknown);
}

}  // namespace
