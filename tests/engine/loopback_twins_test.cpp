// A local server's port that another program holds on one loopback address
// or both, in an engine of the test's own process: the "ReRise" line and the
// log name the holder's local account and the held addresses, the address
// that is free serves at once, and a held one is taken back once its holder
// lets it go, with no new command. Where the main program (here the test)
// holds the port and hands its sockets over, the engine serves on them and
// its listener's end frees nothing.
#include "tests/engine/smtp_session_fixture.h"

#include "engine/transport/loopback_twins.h"
#include "engine/transport/peer_account.h"
#include "engine/transport/port_desk.h"
#include "engine/transport/transport_texts.h"
#include "platform/descriptor_desk.h"

#include <algorithm>
#include <memory>

#include <netinet/in.h>
#include <poll.h>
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
    const char* told;  // the held addresses as "ReRise" names them
};

class LoopbackServer : public kivotest::SmtpSessionTest {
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

class HeldLoopbackTwin : public LoopbackServer, public ::testing::WithParamInterface<HeldCase> {};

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
    EXPECT_TRUE(main.engineSays(QStringLiteral("ReRise\tSSMTP\t0\t%1\t%2\t%3").arg(port).arg(holder, c.told)));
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

// The test is the main program: it holds the port from before the engine's
// listener starts, while another program holds ::1, and answers at the desk.
TEST_F(LoopbackServer, ATwinHeldElsewhereIsTakenBackThroughTheMainProgramAndNoListenersEndFreesThePort) {
    const int port = kivotest::FreeLoopbackPort();
    int other = Hold("::1", port);
    ASSERT_GE(other, 0);
    LoopbackTwins held(port);
    int asked = 0;
    DescriptorDesk::Desk desk(PortDesk::Path(), [&](const QByteArray& request) {
        ++asked;
        return PortDesk::Answer(PortDesk::PortOf(request) == port ? &held : nullptr);
    });
    ASSERT_TRUE(desk.listening());

    main.send(serverCommand(port));
    EXPECT_TRUE(main.engineSays(QStringLiteral("SSMTP\tOK\t0\t\t0")));
    const QString holder = PeerAccount::Name(::geteuid());
    EXPECT_TRUE(main.engineSays(QStringLiteral("ReRise\tSSMTP\t0\t%1\t%2\t::1").arg(port).arg(holder)));
    EXPECT_TRUE(Greets("127.0.0.1", port));
    ::close(other);
    const QString where = LoopbackTwins::AddressText(AF_INET6, port);
    EXPECT_TRUE(main.logShows(TransportTexts::PortTakenBack.arg(where), 30000)) << main.transcript().toStdString();
    EXPECT_TRUE(Greets("::1", port));
    EXPECT_GE(asked, 2) << "taken back through the main program";

    // The listener ends: both addresses stay held, and a client that comes
    // now waits for the next listener.
    main.send(QStringLiteral("Close\t0"));
    EXPECT_TRUE(EventWait::until([&] { return main.lines().contains(QStringLiteral("SSMTP\tSingleEnd\t0\t\t0")); },
                                 10000))
        << main.transcript().toStdString();
    EXPECT_EQ(Hold("127.0.0.1", port), -1);
    EXPECT_EQ(Hold("::1", port), -1);
    sockaddr_storage at{};
    const socklen_t length = kivotest::SocketAddress("127.0.0.1", port, at);
    const int waiting = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::connect(waiting, reinterpret_cast<sockaddr*>(&at), length), 0);
    main.send(serverCommand(port));
    pollfd greeting{waiting, POLLIN, 0};
    EXPECT_TRUE(EventWait::until([&] { return ::poll(&greeting, 1, 0) > 0; }, 10000));
    char line[4] = {};
    EXPECT_EQ(::recv(waiting, line, 3, 0), 3);
    EXPECT_EQ(QByteArray(line), "220");
    ::close(waiting);
}

// The port one listener serves with the main program's sockets: a second
// listener for it is refused ("ReRise" naming nobody) and ends, so no
// listener the main program cannot close shares them; one started right
// after the first's "Close" takes the port.
TEST_F(LoopbackServer, ASecondListenerOnAServedPortIsRefusedAndEnds) {
    const int port = kivotest::FreeLoopbackPort();
    LoopbackTwins held(port);
    DescriptorDesk::Desk desk(PortDesk::Path(), [&](const QByteArray& request) {
        return PortDesk::Answer(PortDesk::PortOf(request) == port ? &held : nullptr);
    });
    ASSERT_TRUE(desk.listening());
    main.send(serverCommand(port));
    EXPECT_TRUE(main.engineSays(QStringLiteral("SSMTP\tOK\t0\t\t0")));
    // Its client's connection took the next entry.
    EXPECT_TRUE(Greets("127.0.0.1", port));
    EXPECT_TRUE(main.engineSays(QStringLiteral("SSMTP\tSingleEnd\t1\t\t0")));

    main.send(serverCommand(port));
    EXPECT_TRUE(main.engineSays(QStringLiteral("SSMTP\tOK\t1\t\t0")));
    EXPECT_TRUE(main.engineSays(QStringLiteral("ReRise\tSSMTP\t1\t%1").arg(port)));
    EXPECT_TRUE(main.engineSays(QStringLiteral("SSMTP\tSingleEnd\t1\t\t0")));
    EXPECT_TRUE(Greets("::1", port));

    main.send(QStringLiteral("Close\t0"));
    main.send(serverCommand(port));
    // The first's end report and the third start report, in either order.
    const auto count = [this](const QString& start) {
        return std::count_if(main.lines().cbegin(), main.lines().cend(),
                             [&](const QString& line) { return line.startsWith(start); });
    };
    EXPECT_TRUE(EventWait::until(
        [&] {
            return main.lines().contains(QStringLiteral("SSMTP\tSingleEnd\t0\t\t0")) &&
                   count(QStringLiteral("SSMTP\tOK\t")) == 3;
        },
        10000))
        << main.transcript().toStdString();
    // The new one's refusal would come before it serves.
    EXPECT_TRUE(Greets("127.0.0.1", port));
    EXPECT_EQ(count(QStringLiteral("ReRise\t")), 1) << main.transcript().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Held, HeldLoopbackTwin,
                         ::testing::Values(HeldCase{"Ipv4", {"127.0.0.1"}, {"::1"}, "127.0.0.1"},
                                           HeldCase{"Ipv6", {"::1"}, {"127.0.0.1"}, "::1"},
                                           HeldCase{"Both", {"127.0.0.1", "::1"}, {}, "::1、127.0.0.1"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
