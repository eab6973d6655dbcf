// The engine's outbox: what is added while a send is under way waits for it
// and goes after it, never inside it; a line overtakes only other sessions'
// waiting log frames; log frames beyond the bound are counted, and the count
// is told once there is room.
#include "engine/engine_outbox.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

TEST(EngineOutbox, WhatComesDuringASendGoesAfterItInOrder) {
    QStringList sent;
    int depth = 0;
    int deepest = 0;
    EngineOutbox outbox([&](int sockNo, int count) { sent << QStringLiteral("left out %1 %2").arg(sockNo).arg(count); });
    const auto sending = [&](const QString& name, const std::function<void()>& meanwhile = {}) {
        return [&, name, meanwhile] {
            deepest = std::max(deepest, ++depth);
            sent << name;
            if (meanwhile) meanwhile();  // as a channel wait runs posted events
            --depth;
        };
    };
    outbox.add(EngineOutbox::kNoSession, sending("report", [&] {
        outbox.addLog(1, sending("log 1", [&] { outbox.add(2, sending("request")); }));
        outbox.add(1, sending("end"));
    }));
    EXPECT_EQ(sent, (QStringList{"report", "log 1", "end", "request"}));
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(outbox.waiting(), 0);
}

TEST(EngineOutbox, LogFramesBeyondTheBoundAreCountedAndTheCountTold) {
    QStringList sent;
    EngineOutbox outbox([&](int sockNo, int count) { sent << QStringLiteral("left out %1 %2").arg(sockNo).arg(count); });
    const int extra = 25;
    outbox.add(EngineOutbox::kNoSession, [&] {
        for (int i = 0; i < EngineOutbox::kMaxWaitingLogs + extra; ++i)
            outbox.addLog(i % 3, [&sent, i] { sent << QString::number(i); });
        // The end report of the session whose frame was the last one kept.
        outbox.add((EngineOutbox::kMaxWaitingLogs - 1) % 3, [&] { sent << QStringLiteral("end"); });
    });
    ASSERT_EQ(sent.size(), EngineOutbox::kMaxWaitingLogs + 2);
    EXPECT_EQ(sent.first(), QStringLiteral("0"));
    EXPECT_TRUE(sent.contains(QStringLiteral("left out %1 %2")
                                  .arg((EngineOutbox::kMaxWaitingLogs + extra - 1) % 3)
                                  .arg(extra)));
    EXPECT_EQ(sent.last(), QStringLiteral("end"));
}

// Steps added while a send is under way, "L<session>" a log frame, "R<session>"
// a line of the session, "E" an engine line of no session; what goes out after
// the send in progress.
struct OvertakeCase {
    const char* name;
    QStringList added;
    QStringList sent;
};

class EngineOutboxOvertaking : public testing::TestWithParam<OvertakeCase> {};

TEST_P(EngineOutboxOvertaking, ALineGoesAheadOfOtherSessionsLogFramesOnly) {
    QStringList sent;
    EngineOutbox outbox([&](int, int) {});
    outbox.add(EngineOutbox::kNoSession, [&] {
        for (const QString& step : GetParam().added) {
            const auto send = [&sent, step] { sent << step; };
            const int sockNo = step.size() > 1 ? step.mid(1, 1).toInt() : EngineOutbox::kNoSession;
            if (step.startsWith('L')) outbox.addLog(sockNo, send);
            else outbox.add(sockNo, send);
        }
    });
    EXPECT_EQ(sent, GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EngineOutboxOvertaking,
    testing::Values(
        // A member's login request behind a neighbour's flood of log frames.
        OvertakeCase{"RequestBeforeAFlood", {"L1a", "L1b", "L1c", "R2"}, {"R2", "L1a", "L1b", "L1c"}},
        OvertakeCase{"NeverItsOwnLog", {"L1a", "L2a", "L1b", "R2"}, {"L1a", "L2a", "R2", "L1b"}},
        OvertakeCase{"EndReportAfterItsLog", {"L1a", "L2a", "R1"}, {"L1a", "R1", "L2a"}},
        OvertakeCase{"LinesKeepTheirOrder", {"R1", "L1a", "L3a", "R2", "R3"}, {"R1", "R2", "L1a", "L3a", "R3"}},
        OvertakeCase{"EngineLineBeforeEveryLog", {"L1a", "L2a", "E"}, {"E", "L1a", "L2a"}}),
    [](const testing::TestParamInfo<OvertakeCase>& info) { return info.param.name; });

}  // namespace
