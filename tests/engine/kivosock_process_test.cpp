// The real KivoSock program in a program folder of the test's own.
#include "foundation/sock_protocol.h"
#include "platform/kivo_map.h"
#include "tests/support/channel_harness.h"
#include "tests/support/station_process.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

using namespace SockProtocol;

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
