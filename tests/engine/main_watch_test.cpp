// The engine watches the main program's slot: it waits for a main program
// that has not come yet, and ends as on "Quit" once the slot it saw held is
// free (a main program killed with -9 sends no "Quit"), or once the main
// program that sent heartbeats has been silent past the bound.
#include "engine/main_liveness.h"
#include "engine/sock_engine.h"
#include "platform/event_wait.h"
#include "tests/support/channel_harness.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(EngineMainWatch, EndsOnceTheMainProgramsSlotIsFreeAgain) {
    kivotest::TempProgramFolder folder;
    SockEngineOptions options;
    options.mainWatchMs = 50;
    SockEngine engine(options);
    bool quit = false;
    QObject::connect(&engine, &SockEngine::quitRequested, [&] { quit = true; });
    ASSERT_TRUE(engine.start());
    // No main program yet (the engine started by hand): it waits.
    EventWait::until([] { return false; }, 300);
    EXPECT_FALSE(quit);

    auto main = std::make_unique<kivotest::MainProgramHarness>();
    ASSERT_TRUE(main->holdsSlot());
    main->send(QStringLiteral("ACTIVE"));
    ASSERT_TRUE(main->engineSays(QStringLiteral("Ack")));
    EventWait::until([] { return false; }, 300);
    EXPECT_FALSE(quit) << "the engine ended while its main program ran";

    main.reset();
    EXPECT_TRUE(EventWait::until([&] { return quit; }, 5000)) << "the engine outlived its main program";
    EXPECT_TRUE(engine.shutdown(5000));
}

// What each look makes of the main program, and the last sign of it that
// the filing's wait counts from.
TEST(EngineMainWatch, TellsTheMainProgramGoneByItsSlotOrItsSilence) {
    using L = MainLiveness::Look;
    constexpr qint64 bound = MainLiveness::kSilentMs;
    struct Step {
        qint64 atMs;
        bool held;
        qint64 heardAtMs;  // a heartbeat came then (-1: none)
        L look;
        qint64 lastSign;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"none yet", {{0, false, -1, L::NotYet, -1}, {1000, false, -1, L::NotYet, -1}}},
        {"without heartbeats, by its slot", {{0, true, -1, L::Alive, 0}, {bound * 2, true, -1, L::Alive, bound * 2},
                                             {bound * 2 + 1000, false, -1, L::Gone, bound * 2}}},
        {"heard", {{0, true, 0, L::Alive, 0}, {1000, true, 1000, L::Alive, 1000}, {2000, true, -1, L::Alive, 1000}}},
        {"stopped a while, then going on", {{0, true, 0, L::Alive, 0}, {bound, true, -1, L::Alive, 0},
                                            {bound + 500, true, bound + 500, L::Alive, bound + 500}}},
        {"silent past the bound", {{0, true, 0, L::Alive, 0}, {bound + 1, true, -1, L::Silent, 0}}},
        {"its slot let go", {{0, true, 0, L::Alive, 0}, {1000, false, -1, L::Gone, 0}}},
    };
    for (const auto& c : cases) {
        MainLiveness liveness;
        for (const Step& s : c.steps) {
            if (s.heardAtMs >= 0) liveness.heard(s.heardAtMs);
            EXPECT_EQ(liveness.look(s.held, s.atMs), s.look) << c.name << " at " << s.atMs;
            EXPECT_EQ(liveness.lastSignMs(), s.lastSign) << c.name << " at " << s.atMs;
        }
    }
}

}  // namespace
