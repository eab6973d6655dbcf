// The probe's echo request, byte for byte, and the choice among addresses.
#include "engine/transport/route_probe.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

TEST(ProbePacket, MatchesTheHandComputedBytes) {
    // Words low byte first: 0x0008 + 0x0001 + 0x0001 + 0x5678 + 0x1234 and the
    // sixteen filler words 0x2120 .. 0x3F3E (sum 0x302F0) give 0x36BA6, folded
    // 0x6BA9, complemented 0x9456, stored 56 94.
    const RouteProbe::Packet p = RouteProbe::Build(1, 1, 0x12345678);
    const quint8 expected[48] = {
        0x08, 0x00, 0x56, 0x94, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x78, 0x56, 0x34, 0x12,
        0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
        0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    for (int i = 0; i < 48; ++i) EXPECT_EQ(p[size_t(i)], expected[i]) << "byte " << i;
    EXPECT_EQ(RouteProbe::Checksum(p.data(), 48), 0) << "a packet with its checksum sums to zero";
}

quint32 address(const char* dotted) {
    in_addr a{};
    inet_pton(AF_INET, dotted, &a);
    return a.s_addr;
}

TEST(RouteProbeChoice, OneAddressIsUsedWithoutProbing) {
    QStringList logs;
    EXPECT_EQ(RouteProbe::Choose({address("127.0.0.1")}, -1, [&](const QString& t) { logs << t; }), 0);
    EXPECT_TRUE(logs.isEmpty());
}

// Whether this machine gives us an ICMP socket of either kind the probe uses.
bool icmpSocketAllowed() {
    for (const int type : {SOCK_RAW, SOCK_DGRAM}) {
        const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    return false;
}

// Where the machine allows an ICMP socket the probe must be answered (loopback
// answers at once, well inside the wait); only where it does not may it fall
// back to the first address, and say why.
TEST(RouteProbeChoice, SeveralLoopbackAddressesNameTheWinner) {
    QStringList logs;
    const QVector<quint32> addresses{address("127.0.0.1"), address("127.0.0.2"), address("127.0.0.3")};
    const int chosen = RouteProbe::Choose(addresses, -1, [&](const QString& t) { logs << t; });
    ASSERT_EQ(logs.size(), 1);
    if (!icmpSocketAllowed()) {
        EXPECT_EQ(chosen, 0);
        EXPECT_EQ(logs[0], QStringLiteral("ICMPソケットが使えないため先頭のアドレスを使用します->[127.0.0.1]"));
        return;
    }
    ASSERT_GE(chosen, 0);
    ASSERT_LT(chosen, 3);
    const QRegularExpression winner(
        QStringLiteral("^IP   ->\\[127\\.0\\.0\\.(\\d)\\]\tUseTime=(\\d+)\\[msec\\]【このアドレスを使用して通信する】$"));
    const QRegularExpressionMatch match = winner.match(logs[0]);
    ASSERT_TRUE(match.hasMatch()) << logs[0].toStdString();
    EXPECT_EQ(match.captured(1).toInt(), chosen + 1) << "the line names the address chosen";
    EXPECT_LT(match.captured(2).toInt(), RouteProbe::kWaitMs) << "answered, not timed out";
}

}  // namespace
