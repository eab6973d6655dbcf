// The engine watch: an engine that went while counted as running, or that
// never answered a command (its slot stays "Wait"), is started again; one
// that still holds its slot but leaves the heartbeat unanswered past the
// bound is ended first (here, an engine this program did not start, told to
// quit). The heartbeat's count leaves out the time the main program itself
// was held up.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/channel/sock_protocol.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "proxy/core/main_state.h"
#include "proxy/engine_link/engine_heartbeat.h"
#include "proxy/engine_link/engine_watch.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <vector>

namespace {

// Holds the engine's slot and keeps what reaches it.
class DeafEngine {
public:
    DeafEngine() {
        QObject::connect(&window_, &KivoMapWindow::keyDown, [this](int keyCode) {
            int sender = 0;
            lines << QOR_Module::ChannelDataGet(keyCode, sender, 1);
        });
        held = KivoMapCreate() && KivoMapUseSet(SockProtocol::kEngineSlot, &window_);
    }
    ~DeafEngine() { KivoMapClose(SockProtocol::kEngineSlot); }

    KivoMapWindow window_;
    bool held = false;
    QStringList lines;
};

class EngineWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainRun::State().endingFlag = 0;
        MainState::ClearSlotStates();
    }
    void TearDown() override { MainState::ClearSlotStates(); }

    qint16& state() { return Companions::SlotStates[SockProtocol::kEngineSlot]; }
    // Looks until the watch restarts the engine, a second apart; how many
    // looks it took (0: none within max).
    int looksToRestart(int max) {
        for (int look = 1; look <= max; ++look, clockMs += EngineWatch::kIntervalMs)
            if (watch.check()) return look;
        return 0;
    }
    // What reached the engine once the channel delivered it.
    static QStringList Received(DeafEngine& engine, qsizetype count) {
        EventWait::until([&] { return engine.lines.size() >= count; }, 5000);
        return engine.lines;
    }

    kivotest::TempProgramFolder folder;
    int restarts = 0;
    int runsEnded = 0;
    qint64 clockMs = 0;
    EngineWatch watch{[this] { ++runsEnded; }, [this] { ++restarts; }, nullptr, [this] { return clockMs; }};
};

TEST_F(EngineWatchTest, ARunningEngineThatWentIsStartedAgainAtOnce) {
    auto engine = std::make_unique<DeafEngine>();
    ASSERT_TRUE(engine->held);
    state() = SlotStateActive;
    EXPECT_EQ(looksToRestart(3), 0);
    engine.reset();
    EXPECT_EQ(looksToRestart(1), 1);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(runsEnded, 1);
    EXPECT_EQ(state(), SlotStateNone);
    EXPECT_EQ(looksToRestart(3), 0) << "an engine not counted as running is not watched";
}

// The commands went to an engine on its way out: nobody answers and nobody
// holds the slot any more.
TEST_F(EngineWatchTest, ACommandNobodyAnsweredStartsTheEngineAgain) {
    state() = SlotStateWait;
    EXPECT_EQ(looksToRestart(10), EngineWatch::kUnansweredLooks);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(state(), SlotStateNone);
}

// An engine that holds its slot and answers its heartbeat is kept, however
// long a command waits for its answer: the heartbeat tells it is alive.
TEST_F(EngineWatchTest, AnEngineThatAnswersItsHeartbeatIsKept) {
    DeafEngine engine;
    state() = SlotStateWait;
    for (int look = 0; look < 20; ++look, clockMs += EngineWatch::kIntervalMs) {
        EXPECT_FALSE(watch.check()) << look;
        watch.answered();
    }
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(Received(engine, 20), QStringList(20, ChannelWord::Active)) << "a heartbeat each look";
}

TEST_F(EngineWatchTest, AnEngineThatLeavesItsHeartbeatUnansweredIsEndedThenStartedAgain) {
    auto engine = std::make_unique<DeafEngine>();
    ASSERT_TRUE(engine->held);
    state() = SlotStateActive;
    const int looks = int(EngineHeartbeat::kDeafMs / EngineWatch::kIntervalMs);
    EXPECT_EQ(looksToRestart(looks + 3), 0);
    // Not a program this one started: told to quit, once.
    const QStringList lines = Received(*engine, looks + 1);
    EXPECT_EQ(lines.count(ChannelWord::Quit), 1) << lines.join(' ').toStdString();
    EXPECT_EQ(lines.indexOf(ChannelWord::Quit), looks) << lines.join(' ').toStdString();
    engine.reset();
    EXPECT_EQ(looksToRestart(1), 1);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(runsEnded, 1);
}

// The heartbeat's bound counts the main program's own running time: a look
// that comes long after the one before starts the count again.
TEST(EngineHeartbeatTest, CountsTheSilenceWhileTheMainProgramRuns) {
    struct Step {
        qint64 atMs;
        bool answer;  // the engine answers after this look
        bool deaf;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"answered each look", {{0, true, false}, {1000, true, false}, {6000, true, false}, {7000, true, false}}},
        {"silent past the bound", {{0, false, false}, {1000, false, false}, {4000, false, false},
                                   {4999, false, false}, {5000, false, true}}},
        {"an answer starts the count again", {{0, false, false}, {3000, true, false}, {4000, false, false},
                                              {7000, false, false}, {8000, false, false}, {9000, false, true}}},
        {"the main program held up", {{0, false, false}, {1000, false, false}, {9000, false, false},
                                      {10000, false, false}, {13000, false, false}, {14000, false, true}}},
    };
    for (const auto& c : cases) {
        EngineHeartbeat heartbeat;
        for (const Step& s : c.steps) {
            heartbeat.look(s.atMs);
            EXPECT_EQ(heartbeat.deaf(s.atMs), s.deaf) << c.name << " at " << s.atMs;
            if (s.answer) heartbeat.answered();
        }
    }
}

}  // namespace
