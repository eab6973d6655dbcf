// A local server's port that another program holds on one loopback address
// or both, in an engine of the test's own process: the "ReRise" line and the
// log name the holder's local account, the address that is free serves at
// once, and a held one is taken back once its holder lets it go, with no
// new command.
#include "tests/engine/smtp_session_fixture.h"

#include "engine/transport/loopback_twins.h"
#include "engine/transport/peer_account.h"
#include "engine/transport/transport_texts.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {

using kivotest::ScriptedPeer;

// A listening socket of this process at the port of a loopback address; -1
// when it cannot be had.
int Hold(const char* address, int port) {
    sockaddr_storage at{};
    const socklen_t length = kivotest::SocketAddress(address, port, at);
    const int fd = ::socket(at.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int one = 1;
    if (at.ss_family == AF_INET6) ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&at), length) != 0 || ::listen(fd, 1) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int FamilyOf(const char* address) {
    sockaddr_storage at{};
    kivotest::SocketAddress(address, 0, at);
    return at.ss_family;
}

struct HeldCase {
    const char* name;
    std::vector<const char*> held;
    std::vector<const char*> free;
};

class HeldLoopbackTwin : public kivotest::SmtpSessionTest, public ::testing::WithParamInterface<HeldCase> {
protected:
    void SetUp() override {
        if (!kivotest::HasIpv6Loopback()) GTEST_SKIP() << "this computer has no IPv6 loopback address";
        SmtpSessionTest::SetUp();
    }
    // Whether the local server greets a client at the address.
    static ::testing::AssertionResult Greets(const char* address, int port) {
        ScriptedPeer client;
        client.hearLines(1).say("QUIT\r\n").hearClose();
        client.connectTo(port, address);
        if (!client.finished()) return ::testing::AssertionFailure() << address << ": no end";
        if (!client.heard().startsWith("220 ") || !client.failure().isEmpty())
            return ::testing::AssertionFailure() << address << ": heard \"" << client.heard().toStdString() << "\" "
                                                 << client.failure().toStdString();
        return ::testing::AssertionSuccess();
    }
};

TEST_P(HeldLoopbackTwin, IsToldWithItsHolderAndTakenBackOnceFree) {
    const HeldCase& c = GetParam();
    const int port = kivotest::FreeLoopbackPort();
    std::vector<int> holds;
    for (const char* address : c.held) {
        holds.push_back(Hold(address, port));
        ASSERT_GE(holds.back(), 0) << address;
    }
    main.send(serverCommand(port));
    EXPECT_TRUE(main.engineSays(QStringLiteral("SSMTP\tOK\t0\t\t0")));
    // The holder is this process: the line names its local account once.
    const QString holder = PeerAccount::Name(::geteuid());
    EXPECT_TRUE(main.engineSays(QStringLiteral("ReRise\tSSMTP\t0\t%1\t%2").arg(port).arg(holder)));
    EXPECT_TRUE(main.logShows(TransportTexts::BindFailed));
    for (const char* address : c.held) {
        const QString where = LoopbackTwins::AddressText(FamilyOf(address), port);
        EXPECT_TRUE(main.logShows(TransportTexts::PortHeldBy.arg(where, holder)));
        EXPECT_TRUE(main.logShows(TransportTexts::PortAwaited.arg(where)));
    }
    for (const char* address : c.free) EXPECT_TRUE(Greets(address, port));

    for (const int fd : holds) ::close(fd);
    for (const char* address : c.held) {
        const QString where = LoopbackTwins::AddressText(FamilyOf(address), port);
        EXPECT_TRUE(main.logShows(TransportTexts::PortTakenBack.arg(where), 30000)) << main.transcript().toStdString();
        EXPECT_TRUE(Greets(address, port));
    }
    for (const char* address : c.free) EXPECT_TRUE(Greets(address, port)) << "still served";
}

INSTANTIATE_TEST_SUITE_P(Held, HeldLoopbackTwin,
                         ::testing::Values(HeldCase{"Ipv4", {"127.0.0.1"}, {"::1"}},
                                           HeldCase{"Ipv6", {"::1"}, {"127.0.0.1"}},
                                           HeldCase{"Both", {"127.0.0.1", "::1"}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
