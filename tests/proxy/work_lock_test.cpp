/*
 * Drives the work lock through a fake millisecond clock, so a window of two seconds passes without
 * waiting. The lock answers -1 when the caller may go on and 0 when it is refused, and owner 0
 * stands for nobody. Time moves only when a test adds to the fixture's counter between two calls.
 * The two tests at the end use no lock: one measures a real wait, the other reads a constant
 * answer.
 */
#include "proxy/core/work_lock.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

namespace {

class WorkLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProxyModule::WorkLockTickSourceSet([this] { return now; });
        ProxyModule::WorkLockReset();
        ProxyModule::WorkLockFree(0);
    }
    // The installed source captures this fixture, so it must be replaced before the fixture is
    // destroyed.
    void TearDown() override { ProxyModule::WorkLockTickSourceSet({}); }
    qint64 now = 100000;
};

TEST_F(WorkLockTest, StartsFreeAndAQuestionWithOwnerZeroTakesNothing) {
    EXPECT_EQ(ProxyModule::WorkLockChk(0), -1);
    EXPECT_EQ(ProxyModule::WorkLockState().freeFlag, -1);
    EXPECT_EQ(ProxyModule::WorkLockGet(7), -1);
    EXPECT_EQ(ProxyModule::WorkLockState().holder, 7);
}

TEST_F(WorkLockTest, ARefusedCallerIsLetThroughOnceAfterTwoSeconds) {
    ASSERT_EQ(ProxyModule::WorkLockGet(7), -1);
    EXPECT_EQ(ProxyModule::WorkLockChk(9), 0);  // starts the 2000 ms window
    now += 1000;
    EXPECT_EQ(ProxyModule::WorkLockChk(9), 0);
    // 1000 + 1500 = 2500 ms since the first refusal, which is past the window.
    now += 1500;
    EXPECT_EQ(ProxyModule::WorkLockChk(9), -1);
    EXPECT_EQ(ProxyModule::WorkLockState().holder, 7);
    EXPECT_EQ(ProxyModule::WorkLockChk(9), 0);  // a new window begins
}

TEST_F(WorkLockTest, AWindowCommandIsNeverLetThroughBesideTheHolder) {
    // Where the drains are let through once, a window command is dropped;
    // it gets the lock only when the holder has freed it.
    ASSERT_EQ(ProxyModule::WorkLockGet(7), -1);
    struct Step {
        qint64 advance;
        int answer;
    } steps[] = {{0, 0}, {1000, 0}, {1500, ProxyModule::kWorkLockDropped}, {0, 0}, {2500, ProxyModule::kWorkLockDropped}};
    for (const Step& step : steps) {
        now += step.advance;
        EXPECT_EQ(ProxyModule::WorkLockTake(9), step.answer) << "at " << now;
        EXPECT_EQ(ProxyModule::WorkLockState().holder, 7);
        EXPECT_EQ(ProxyModule::WorkLockState().freeFlag, 0);
    }
    ProxyModule::WorkLockFree(7);
    EXPECT_EQ(ProxyModule::WorkLockTake(9), -1);
    EXPECT_EQ(ProxyModule::WorkLockState().holder, 9);
}

TEST_F(WorkLockTest, OnlyTheHolderFreesIt) {
    ASSERT_EQ(ProxyModule::WorkLockGet(7), -1);
    // Owner 9 does not hold the lock, so this call changes nothing and 9 is still refused below.
    ProxyModule::WorkLockFree(9);
    EXPECT_EQ(ProxyModule::WorkLockChk(9), 0);
    ProxyModule::WorkLockFree(7);
    EXPECT_EQ(ProxyModule::WorkLockGet(9), -1);
    EXPECT_EQ(ProxyModule::WorkLockState().holder, 9);
}

TEST(SecondsWaitTest, WaitsAboutTheGivenTime) {
    QElapsedTimer t;
    t.start();
    ProxyModule::SecondsWait(0.3);
    EXPECT_GE(t.elapsed(), 250);
    EXPECT_LT(t.elapsed(), 3000);
}

TEST(EndOkChkTest, AlwaysLetsTheProgramEnd) { EXPECT_EQ(ProxyModule::EndOkChk(), -1); }

}  // namespace
