// A local server's port that something holds while no program listens on
// it, with the real KivoMail and KivoSock: what a run left still closing
// (here a socket bound without listening) is waited for, the family is told
// nothing, and the address is served once it is let go. A station ended and
// started again at once: the ports are let go before the next start can
// begin, which finds them free.
#include "tests/proxy/local_servers/local_road_fixture.h"

#include "platform/kivo_map_folder.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace kivotest::LocalRoad;

const QString kPortInUse = QStringLiteral("は既に使用されています");

class PortStillClosingRoad : public kivotest::LocalRoadStation {
protected:
    PortStillClosingRoad() {
        keepMainErrors = true;
        waitForServers = false;
    }
    // Each case starts the station itself, once its port is as it wants it.
    void SetUp() override {}
    void TearDown() override {
        if (HasFailure()) std::fprintf(stderr, "%s\n", main.standardError().toUtf8().constData());
        LocalRoadStation::TearDown();
        for (const auto& station : again) kivotest::EndStationAndEngine(*station);
    }
    QString greeting(const QString& host) {
        return client({"--host", host, "--wait", "120", "greeting", QString::number(pop3Port)}, kivotest::kRoadWaitMs);
    }
    // Whether a client reaches anything at the loopback address and port.
    static bool Listened(const QString& host, int port) {
        QTcpSocket socket;
        socket.connectToHost(host, quint16(port));
        return socket.waitForConnected(1000);
    }

    std::vector<std::unique_ptr<kivotest::StationProcess>> again;
};

TEST_F(PortStillClosingRoad, APortNoProgramListensOnIsWaitedForUntold) {
    if (!kivotest::HasIpv6Loopback()) GTEST_SKIP() << "this computer has no IPv6 loopback address";
    pop3Port = kivotest::FreeLoopbackPort();
    QProcess bound;
    ASSERT_TRUE(hold(bound, pop3Port, "127.0.0.1", "bound"));
    ASSERT_NO_FATAL_FAILURE(LocalRoadStation::SetUp());
    EXPECT_TRUE(EventWait::until([&] { return greeting("::1").startsWith("+OK"); }, kivotest::kRoadWaitMs));

    bound.closeWriteChannel();
    ASSERT_TRUE(bound.waitForFinished(10000));
    EXPECT_TRUE(EventWait::until([&] { return greeting("127.0.0.1").startsWith("+OK"); }, kivotest::kRoadWaitMs));
    // Every line of the engine before this login has been handled.
    QTemporaryDir out;
    EXPECT_EQ(fetch("taro", "Taro-Pass", out), Sorted({forJiro, forTaro, forAll}));
    EXPECT_FALSE(main.standardError().contains(kPortInUse)) << main.standardError().toStdString();
}

TEST_F(PortStillClosingRoad, AStationStartedAgainAtOnceFindsItsPortsFree) {
    ASSERT_NO_FATAL_FAILURE(LocalRoadStation::SetUp());
    kivotest::StationProcess* running = &main;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        ::kill(pid_t(running->processId()), SIGTERM);
        // The moment the ended run lets the next start begin (its lock goes),
        // its ports are let go.
        const QString instance = KivoMapFolder::current() + QStringLiteral("/KivoMail.lock");
        ASSERT_TRUE(EventWait::until([&] { return !QFile::exists(instance); }, kivotest::kRoadWaitMs));
        for (const int port : {pop3Port, smtpPort}) EXPECT_FALSE(Listened(QStringLiteral("127.0.0.1"), port)) << port;

        again.push_back(std::make_unique<kivotest::StationProcess>());
        running = again.back().get();
        running->keepStandardError();
        ASSERT_TRUE(running->start(QStringLiteral("KivoMail")));
        EXPECT_TRUE(EventWait::until(
            [&] {
                return kivotest::Greeting(smtpPort).startsWith("220") && kivotest::Greeting(pop3Port).startsWith("+OK");
            },
            kivotest::kRoadWaitMs));
        // Every line of the engine before this login has been handled.
        QTemporaryDir out;
        EXPECT_EQ(fetch("taro", "Taro-Pass", out), Sorted({forJiro, forTaro, forAll}));
        EXPECT_FALSE(running->standardError().contains(kPortInUse)) << running->standardError().toStdString();
    }
}

}  // namespace
