// The engine watch: an engine that went while counted as running, or that
// never answered a command (its slot stays "Wait"), is started again; one
// that still holds its slot without answering is told to quit first.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/channel/sock_protocol.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "proxy/core/main_state.h"
#include "proxy/engine_link/engine_watch.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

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
    // Looks until the watch restarts the engine; how many looks it took (0: none within max).
    int looksToRestart(int max) {
        for (int look = 1; look <= max; ++look)
            if (watch.check()) return look;
        return 0;
    }

    kivotest::TempProgramFolder folder;
    int restarts = 0;
    int runsEnded = 0;
    EngineWatch watch{[this] { ++runsEnded; }, [this] { ++restarts; }};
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

TEST_F(EngineWatchTest, AnAnswerInTimeKeepsTheEngine) {
    DeafEngine engine;
    state() = SlotStateWait;
    EXPECT_EQ(looksToRestart(EngineWatch::kUnansweredLooks - 1), 0);
    state() = SlotStateActive;  // its answer came
    EXPECT_EQ(looksToRestart(1), 0);
    state() = SlotStateWait;    // the next command waits its own full time
    EXPECT_EQ(looksToRestart(EngineWatch::kUnansweredLooks - 1), 0);
    EXPECT_EQ(restarts, 0);
    EXPECT_TRUE(engine.lines.isEmpty());
}

TEST_F(EngineWatchTest, AnEngineThatHoldsItsSlotWithoutAnsweringIsToldToQuitThenStartedAgain) {
    auto engine = std::make_unique<DeafEngine>();
    ASSERT_TRUE(engine->held);
    state() = SlotStateWait;
    EXPECT_EQ(looksToRestart(EngineWatch::kUnansweredLooks + 3), 0);
    ASSERT_TRUE(EventWait::until([&] { return !engine->lines.isEmpty(); }, 5000));
    EXPECT_EQ(engine->lines, QStringList{ChannelWord::Quit}) << "told once";
    engine.reset();
    EXPECT_EQ(looksToRestart(1), 1);
    EXPECT_EQ(restarts, 1);
}

}  // namespace
