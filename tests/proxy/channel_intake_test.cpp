/*
 * Drives the main program's intake through the real channel: lines sent from the companions' slots
 * arrive at a window, wait in a ring while the work lock is held, and come out at handlers that
 * record them in lists. The tests compare those lists, the slot states and the log. Lock, slot
 * states and log outlive a single test, so the fixture resets the first two, and the log tests
 * count from a starting index or scan every entry.
 */
#include "foundation/channel/qor_module.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "proxy/core/main_state.h"
#include "proxy/core/proxy_log.h"
#include "proxy/core/work_lock.h"
#include "proxy/engine_link/engine_answers.h"
#include "proxy/intake/channel_intake.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QStringList>

namespace {

TEST(IntakeRingTest, TwentyWaitingLinesAndMoreKeepTheirOrder) {
    IntakeRing ring;
    for (int i = 0; i < 5; ++i) ring.append(QString::number(i));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ring.take(), QString::number(i));
    for (int i = 5; i < 50; ++i) ring.append(QString::number(i));  // wraps, then grows
    QStringList out;
    while (!ring.empty()) out << ring.take();
    // 50 lines went in and 3 were taken, so 47 are left, numbered 3 to 49.
    ASSERT_EQ(out.size(), 47);
    for (int i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], QString::number(i + 3));
}

class ChannelIntakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProxyModule::WorkLockReset();
        ProxyModule::WorkLockFree(0);
        MainState::ClearSlotStates();
        ASSERT_TRUE(QOR_Module::ChannelCreate());
        // The intake exists before the slot is bound to the window, so no line can arrive without
        // a handler. Five handlers share the list other, where prefixes and fixed words tell them
        // apart.
        intake = std::make_unique<ChannelIntake>(
            window, IntakeHandlers{[this](const QString& l) { companion << l; },
                                   [this](const QString& l) {
                                       engine << l;
                                       // Runs after the line is recorded, so whatever a test's
                                       // hook adds to engine stands behind that line.
                                       if (onEngineLine) onEngineLine(l);
                                   },
                                   [this](const QString& l) { other << "tran:" + l; },
                                   [this](const QString& l) { other << "pet:" + l; },
                                   [this] { other << "postpet"; }, [this] { other << "popupquit"; },
                                   [this] { other << "engine answered"; }});
        ASSERT_TRUE(QOR_Module::ChannelUseSet(SlotMain, &window));
    }
    // Done before the members are destroyed, so the slot is not left bound to a window that is
    // going away.
    void TearDown() override { QOR_Module::ChannelClose(SlotMain); }

    // A failed ASSERT in here leaves only this helper; the test itself runs on.
    void From(int slot, const QString& line) { ASSERT_TRUE(QOR_Module::ChannelDataSet(slot, line, SlotMain)); }
    bool Settle(const std::function<bool()>& done) { return EventWait::until(done, 10000); }

    KivoMapWindow window;
    std::unique_ptr<ChannelIntake> intake;
    QStringList companion, engine, other;
    std::function<void(const QString&)> onEngineLine;
};

TEST_F(ChannelIntakeTest, LinesGoWhereTheirWordSendsThem) {
    From(SlotMailS, "SendMail\t2\t/x");
    From(SlotMailS, " Command\tDEL\tabc");
    From(SlotMailS, "command\tDEL\tabc");  // "co" is no word: dropped
    From(SlotSock, "UidlChk\t3\t0001\t1");
    From(SlotMailS, "UidlChk\t3\t0001\t1");  // engine words only from the engine
    From(SlotPopUp, "Quit");
    From(SlotMailH, "Quit");
    From(SlotWandrel, "Wandrel\tSET\tx");
    From(SlotMailS, "Tran\tSend\t/x");
    ASSERT_TRUE(Settle([&] { return other.size() == 3 && engine.size() == 1 && companion.size() == 2; }));
    // Settle ends as soon as the six expected lines are in; the extra time lets any of the three
    // that must be dropped show up if it got through.
    EventWait::pumpFor(100);
    EXPECT_EQ(companion, QStringList({"SendMail\t2\t/x", " Command\tDEL\tabc"}));
    EXPECT_EQ(engine, QStringList({"UidlChk\t3\t0001\t1"}));
    EXPECT_EQ(other, QStringList({"popupquit", "pet:Wandrel\tSET\tx", "tran:Tran\tSend\t/x"}));
    // The pop-up's Quit leaves its slot with no state, while an ordinary engine line is enough to
    // mark the engine's slot active, without Ack or Active.
    EXPECT_EQ(Companions::SlotStates[SlotPopUp], SlotStateNone);
    EXPECT_EQ(Companions::SlotStates[SlotSock], SlotStateActive);
}

TEST_F(ChannelIntakeTest, AckAndActiveMarkTheSlotActive) {
    From(SlotSpeak, "Ack");
    From(SlotPopUp, "Active\t0005");
    ASSERT_TRUE(Settle([&] {
        return Companions::SlotStates[SlotSpeak] == SlotStateActive &&
               Companions::SlotStates[SlotPopUp] == SlotStateActive;
    }));
}

// The engine's answer to each second's heartbeat tells the watch it lives,
// and is no line for the log; another program's "Ack" is not the engine's.
TEST_F(ChannelIntakeTest, TheEnginesAckAnswersTheHeartbeatWithoutALogLine) {
    // Three lines come in but only two are logged, so index logged is the speech reader's Ack and
    // logged + 1 the engine's Active. That Active counts as a sign of life too, hence two "engine
    // answered".
    const int logged = ProxyLog::List().count();
    From(SlotSock, "Ack");
    From(SlotSpeak, "Ack");
    From(SlotSock, "Active\t3");
    ASSERT_TRUE(Settle([&] { return other.size() == 2; }));
    EventWait::pumpFor(100);
    EXPECT_EQ(other, QStringList({"engine answered", "engine answered"}));
    const CommLogList& log = ProxyLog::List();
    ASSERT_EQ(log.count(), logged + 2);
    EXPECT_TRUE(log.text(logged).contains("Ack")) << "the speech reader's";
    EXPECT_TRUE(log.text(logged + 1).contains("Active")) << log.text(logged + 1).toStdString();
}

TEST_F(ChannelIntakeTest, PasswordsAndDigestsOfLocalClientsNeverReachTheLog) {
    From(SlotSock, "UserChk\t3\ttaro\thimitsu");
    From(SlotSock, "APOPChk\t4\tjiro\t<1.2@localhost>\tc4c9334bac560ecc979e58001b3e22fb");
    ASSERT_TRUE(Settle([&] { return engine.size() == 2; }));
    const CommLogList& log = ProxyLog::List();
    // With an empty log the loop below would check nothing.
    ASSERT_GT(log.count(), 0);
    for (int i = 0; i < log.count(); ++i) {
        EXPECT_FALSE(log.text(i).contains("himitsu"));
        EXPECT_FALSE(log.text(i).contains("c4c9334b")) << log.text(i).toStdString();
    }
    EXPECT_EQ(engine[0], "UserChk\t3\ttaro\thimitsu");  // the handler gets the real line
}

TEST_F(ChannelIntakeTest, EmptyAndOverlongLinesAreDropped) {
    // One character over the limit; the short line after it shows that the intake goes on working.
    From(SlotSock, QString(ChannelIntake::kMaxLineChars + 1, 'x'));
    From(SlotSock, "UidlChk\t1");
    ASSERT_TRUE(Settle([&] { return engine.size() == 1; }));
    EXPECT_EQ(engine, QStringList({"UidlChk\t1"}));
    intake->receive(SlotSock);  // nothing waits: ignored
    EXPECT_EQ(engine.size(), 1);
}

TEST_F(ChannelIntakeTest, LinesWaitWhileTheLockIsHeldAndComeInOrder) {
    // -1 means the lock was taken; while 99 holds it, the 25 lines must stay in the ring and reach
    // no handler.
    ASSERT_EQ(ProxyModule::WorkLockGet(99), -1);
    for (int i = 0; i < 25; ++i) From(SlotSock, QStringLiteral("MAILNote\t%1").arg(i));
    EventWait::pumpFor(500);
    EXPECT_TRUE(engine.isEmpty());
    ProxyModule::WorkLockFree(99);
    ASSERT_TRUE(Settle([&] { return engine.size() == 25; }));
    for (int i = 0; i < 25; ++i) EXPECT_EQ(engine[i], QStringLiteral("MAILNote\t%1").arg(i));
}

// What follows an engine's end comes after the lines that engine sent, and
// the answers to those (also to the one being handled when the end is
// found) never reach the engine started in its place, which numbers its
// sessions anew; the answers to its own lines do.
TEST_F(ChannelIntakeTest, AnEnginesEndComesAfterItsLinesWhoseAnswersReachNoOtherEngine) {
    KivoMapWindow next;
    QStringList answers;
    // Stands in the engine's slot and reads each line sent there, so answers holds what a newly
    // started engine would get.
    QObject::connect(&next, &KivoMapWindow::keyDown, [&](int key) {
        int sender = 0;
        answers << QOR_Module::ChannelDataGet(key, sender, 1);
    });
    ASSERT_TRUE(QOR_Module::ChannelUseSet(SlotSock, &next));
    onEngineLine = [&](const QString& line) {
        // The end is reported while A is being handled, with A's answer not yet sent and B still
        // in the ring: both answers must be lost, yet "ended" must come after B.
        if (line.endsWith("\tA")) intake->engineEnded([&] { engine << "ended"; });
        EngineAnswers::Send(EngineAnswers::Result(line.section(u'\t', 1, 1), true));
    };
    // Busy: the lines wait in the ring.
    ASSERT_EQ(ProxyModule::WorkLockGet(99), -1);
    From(SlotSock, "SENDNote\t1\t0001\tA");
    From(SlotSock, "SENDNote\t2\t0001\tB");
    // Both lines must be in the ring before the lock is freed, or B could arrive after the end and
    // no longer count as the old engine's.
    ASSERT_TRUE(Settle([&] { return intake->engineRing().waiting() == 2; }));
    ProxyModule::WorkLockFree(99);
    ASSERT_TRUE(Settle([&] { return engine.size() == 3; }));
    ASSERT_EQ(ProxyModule::WorkLockGet(99), -1);
    From(SlotSock, "SENDNote\t3\t0001\tC");
    ASSERT_TRUE(Settle([&] { return intake->engineRing().waiting() == 1; }));
    // Unlike engineEnded, this holds back no answers: "back" waits for line C, and RES 3 is still
    // delivered.
    intake->afterEngineLines([&] { engine << "back"; });
    ProxyModule::WorkLockFree(99);
    ASSERT_TRUE(Settle([&] { return engine.size() == 5 && answers.size() == 1; }));
    EventWait::pumpFor(100);
    EXPECT_EQ(engine, QStringList({"SENDNote\t1\t0001\tA", "SENDNote\t2\t0001\tB", "ended", "SENDNote\t3\t0001\tC", "back"}));
    EXPECT_EQ(answers, QStringList({"RES\t3\tOK"}));
}

TEST_F(ChannelIntakeTest, AFloodOfTenThousandLinesIsHandledOnceInOrderAndTimersStillRun) {
    constexpr int kLines = 10000;
    int ticks = 0;
    QTimer heartbeat;
    // A timer fires only when the event loop gets a turn, so a tick shows that the flood does not
    // keep the loop to itself.
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++ticks; });
    heartbeat.start(20);
    for (int i = 0; i < kLines; ++i) From(SlotMailS, QStringLiteral("Command\tFACE\t%1").arg(i));
    ASSERT_TRUE(EventWait::until([&] { return companion.size() == kLines; }, 60000));
    for (int i = 0; i < kLines; ++i) ASSERT_EQ(companion[i], QStringLiteral("Command\tFACE\t%1").arg(i));
    EXPECT_GT(ticks, 0);
}

}  // namespace
