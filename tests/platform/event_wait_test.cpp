// Waits that pump events: they end on the condition or the deadline, and in
// between the thread sleeps instead of asking the condition over and over.
#include "platform/event_wait.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <atomic>
#include <thread>

namespace {

TEST(EventWaitTest, EndsOnTheConditionOrTheDeadlineAndAsksRarelyMeanwhile) {
    enum class Setter { None, AlreadySet, Timer, OtherThread };
    struct Case {
        const char* name;
        Setter setter;
        int timeoutMs;
        bool result;
    } cases[] = {
        {"set before the wait", Setter::AlreadySet, 1000, true},
        {"set by a timer of this thread", Setter::Timer, 10000, true},
        {"set by another thread, seen at a re-check", Setter::OtherThread, 10000, true},
        {"never set: the deadline ends it", Setter::None, 150, false},
        {"never set, no time at all", Setter::None, 0, false},
    };
    for (const Case& c : cases) {
        // Atomic because one case writes it from another thread.
        std::atomic<bool> flag = c.setter == Setter::AlreadySet;
        int asked = 0;
        std::thread other;
        if (c.setter == Setter::Timer) QTimer::singleShot(100, [&flag] { flag = true; });
        if (c.setter == Setter::OtherThread)
            other = std::thread([&flag] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                flag = true;
            });
        // The counter shows how often the wait looked. The other thread posts no event here, so
        // its case ends only if the wait looks again by itself.
        const bool got = EventWait::until([&] { ++asked; return flag.load(); }, c.timeoutMs);
        // Joined before flag goes out of scope; destroying a thread that is still joinable would
        // also terminate the program.
        if (other.joinable()) other.join();
        EXPECT_EQ(got, c.result) << c.name;
        // A wait that spun would ask hundreds of times in these 100-150 ms.
        EXPECT_LE(asked, 10) << c.name;
    }
}

TEST(EventWaitTest, EventsRunDuringTheWait) {
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(10);
    EventWait::pumpFor(200);
    // About 20 ticks fit into 200 ms at 10 ms each; asking for 3 leaves room for a busy machine.
    EXPECT_GE(ticks, 3);
}

// At about 20 ms the outer wait runs the first timer, whose callback stays in the inner wait.
// inner is set near 40 ms, and only then is the timer for outer started, which ends the outer wait
// near 60 ms. The inner wait must therefore run events while nested in the outer one.
TEST(EventWaitTest, NestedWaitsEachEndOnTheirOwnCondition) {
    bool inner = false;
    bool outer = false;
    bool innerResult = false;
    QTimer::singleShot(20, [&] {
        QTimer::singleShot(20, [&inner] { inner = true; });
        innerResult = EventWait::until([&inner] { return inner; }, 10000);
        QTimer::singleShot(20, [&outer] { outer = true; });
    });
    EXPECT_TRUE(EventWait::until([&outer] { return outer; }, 10000));
    // False would mean that the inner wait ran to its deadline instead of ending on its condition.
    EXPECT_TRUE(innerResult);
}

}  // namespace
