// The engine watches the main program's slot: it waits for a main program
// that has not come yet, and ends as on "Quit" once the slot it saw held is
// free (a main program killed with -9 sends no "Quit").
#include "engine/sock_engine.h"
#include "platform/event_wait.h"
#include "tests/support/channel_harness.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <memory>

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

}  // namespace
