// The real KivoSock program in a program folder of the test's own.
#include "engine/transport/transport_texts.h"
#include "foundation/channel/sock_protocol.h"
#include "platform/kivo_map.h"
#include "tests/support/build_paths.h"
#include "tests/support/channel_harness.h"
#include "tests/support/loopback_port.h"
#include "tests/support/outside_tool.h"
#include "tests/support/station_process.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace SockProtocol;

// A loopback port that nobody listens on (0 when none could be had).
quint16 closedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    quint16 port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0) ::close(fd);
    return port;
}

TEST(KivoSockProcess, AnnouncesAnswersRefusesASecondAndEndsOnQuit) {
    kivotest::TempProgramFolder folder;
    QDir().mkpath(folder.file(QStringLiteral("KivoSock")));
    kivotest::MainProgramHarness main;
    ASSERT_TRUE(main.holdsSlot());

    kivotest::StationProcess engine;
    ASSERT_TRUE(engine.start(QStringLiteral("KivoSock")));
    ASSERT_TRUE(main.engineSays("Active\t3"));
    EXPECT_TRUE(KivoMapActiveChk(3));

    main.send(QStringLiteral("ACTIVE"));
    EXPECT_TRUE(main.engineSays("Ack"));

    // A fetch from a host nobody knows ends in error after its lookup.
    const QString work = folder.file(QStringLiteral("KivoSock/"));
    main.send(QStringLiteral("CPOP3\t7\t110\t%1\t3\t\t0001\tno-such-host.invalid\ttaro\tsecret\t").arg(work));
    EXPECT_TRUE(main.engineSays("CPOP3\tOK\t0\t0001\t0"));
    EXPECT_TRUE(main.engineSays("CPOP3\tSingleEnd\t0\t0001\t32771", 30000));
    EXPECT_TRUE(main.logShows(LogSessionStart.arg("CPOP3")));
    bool lookupFailed = false;
    for (const auto& l : main.logs()) lookupFailed |= l.text.startsWith(QStringLiteral("エラー№["));
    EXPECT_TRUE(lookupFailed) << main.transcript().toStdString();

    kivotest::StationProcess second;
    ASSERT_TRUE(second.start(QStringLiteral("KivoSock")));
    ASSERT_TRUE(second.waitForExit(10000)) << "a second engine cannot take slot 3";
    EXPECT_EQ(second.exitCode(), 0);
    main.send(QStringLiteral("ACTIVE"));
    EXPECT_TRUE(main.engineSays("Ack")) << "and it said nothing";

    // A command right behind "Quit" is not handled.
    main.send(QStringLiteral("Quit"));
    main.send(QStringLiteral("CPOP3\t7\t110\t%1\t3\t\t0001\tpop.example.jp\ttaro\tsecret\t").arg(work));
    ASSERT_TRUE(engine.waitForExit(10000));
    EXPECT_EQ(engine.exitCode(), 0);
    EXPECT_FALSE(KivoMapActiveChk(3));
    EXPECT_TRUE(main.engineSaysNothingMore(300));
}

// No override: the engine, like the test, keeps its data in the user's data
// folder, makes its work folder there and takes commands that name it.
TEST(KivoSockProcess, WorksInTheDefaultDataFolder) {
    kivotest::TempDataHome home;
    kivotest::MainProgramHarness main;
    ASSERT_TRUE(main.holdsSlot());
    kivotest::StationProcess engine;
    ASSERT_TRUE(engine.start(QStringLiteral("KivoSock")));
    ASSERT_TRUE(main.engineSays("Active\t3"));
    const QString work = home.dataFolder() + EngineWorkFolderName;
    EXPECT_TRUE(QFileInfo(work).isDir());

    // A port nobody listens on: the fetch ends at once, whatever it gets to.
    const quint16 closedPort = closedLoopbackPort();
    ASSERT_NE(closedPort, 0);
    main.send(QStringLiteral("CPOP3\t7\t%1\t%2\t0\t\t0001\t127.0.0.1\ttaro\tsecret\t").arg(closedPort).arg(work));
    EXPECT_TRUE(main.engineSays("CPOP3\tOK\t0\t0001\t0"));
    EXPECT_TRUE(main.logShows(QStringLiteral("CPOP3終了\tUseTime=0[sec]")));
    for (const auto& log : main.logs()) EXPECT_NE(log.text, LogWorkFolderRefused.arg("CPOP3", work));
    main.send(QStringLiteral("Quit"));
    EXPECT_TRUE(engine.waitForExit(10000));
}

// A computer without IPv6 (the engine in a network namespace of its own,
// IPv6 switched off on its loopback interface): the local server serves
// 127.0.0.1 alone, with no word of a port in use.
TEST(KivoSockProcess, WithoutIpv6TheLocalServerServes127001Alone) {
    if (::geteuid() != 0) GTEST_SKIP() << "a network namespace of its own needs root";
    KIVO_SKIP_WITHOUT_TOOL("unshare");
    KIVO_SKIP_WITHOUT_TOOL("nsenter");
    KIVO_SKIP_WITHOUT_TOOL("ip");
    const QString loopbackWithoutIpv6 =
        QStringLiteral("ip link set lo up && echo 1 > /proc/sys/net/ipv6/conf/lo/disable_ipv6");
    QString why;
    if (!kivotest::RunTool(QStringLiteral("unshare"), {QStringLiteral("-n"), QStringLiteral("sh"), QStringLiteral("-c"),
                                                      loopbackWithoutIpv6},
                           {}, &why))
        GTEST_SKIP() << "this machine gives no network namespace without IPv6: " << why.toStdString();

    kivotest::TempProgramFolder folder;
    QDir().mkpath(folder.file(QStringLiteral("KivoSock")));
    kivotest::MainProgramHarness main;
    ASSERT_TRUE(main.holdsSlot());
    kivotest::StationProcess engine;
    ASSERT_TRUE(engine.start(kivotest::ToolPath(QStringLiteral("unshare")),
                             {QStringLiteral("-n"), QStringLiteral("sh"), QStringLiteral("-c"),
                              loopbackWithoutIpv6 + QStringLiteral(" && exec \"$0\""),
                              kivotest::StationFolder() + QStringLiteral("KivoSock")}));
    ASSERT_TRUE(main.engineSays("Active\t3", 60000));

    const QString port = QString::number(kivotest::FreeLoopbackPort());
    main.send(QStringList{SPOP3, QStringLiteral("7"), port, folder.file(QStringLiteral("KivoSock/")), QString(),
                          QString(), QString(), QString(), QString(), QString(), QString()}
                  .join(QLatin1Char('\t')));
    EXPECT_TRUE(main.engineSays("SPOP3\tOK\t0\t\t0"));
    // A client in the engine's namespace, as soon as the port listens there.
    const QString greeting = QStringLiteral(
        "import socket, sys, time\n"
        "for _ in range(600):\n"
        "    try:\n"
        "        s = socket.create_connection((sys.argv[1], int(sys.argv[2])), timeout=20)\n"
        "        break\n"
        "    except ConnectionRefusedError:\n"
        "        time.sleep(0.1)\n"
        "print(s.makefile('rb').readline().decode().split(' ')[0])\n");
    const std::optional<QByteArray> heard = kivotest::RunTool(
        QStringLiteral("nsenter"), {QStringLiteral("-t"), QString::number(engine.processId()), QStringLiteral("-n"),
                                    kivotest::ToolPath(QStringLiteral("python3")), QStringLiteral("-c"), greeting,
                                    QStringLiteral("127.0.0.1"), port});
    EXPECT_EQ(heard.value_or("(none)").trimmed(), QByteArray("+OK"));
    // Told before the server serves, if ever.
    for (const QString& line : main.lines()) EXPECT_FALSE(line.startsWith(ReRise)) << line.toStdString();
    for (const auto& log : main.logs()) EXPECT_NE(log.text, TransportTexts::BindFailed);
    main.send(QStringLiteral("Quit"));
    EXPECT_TRUE(engine.waitForExit(10000));
}

TEST(KivoSockProcess, KilledEngineFreesItsSlotAtOnce) {
    kivotest::TempProgramFolder folder;
    kivotest::MainProgramHarness main;
    kivotest::StationProcess engine;
    ASSERT_TRUE(engine.start(QStringLiteral("KivoSock")));
    ASSERT_TRUE(main.engineSays("Active\t3"));
    engine.kill();
    EXPECT_FALSE(KivoMapActiveChk(3));
}

}  // namespace
