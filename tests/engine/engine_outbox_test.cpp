// The engine's outbox: what is added while a send is under way waits for it
// and goes after it, in order, never inside it; log frames beyond the bound
// are counted, and the count is told once there is room.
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
    outbox.add(sending("report", [&] {
        outbox.addLog(1, sending("log 1", [&] { outbox.add(sending("request")); }));
        outbox.add(sending("end"));
    }));
    EXPECT_EQ(sent, (QStringList{"report", "log 1", "end", "request"}));
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(outbox.waiting(), 0);
}

TEST(EngineOutbox, LogFramesBeyondTheBoundAreCountedAndTheCountTold) {
    QStringList sent;
    EngineOutbox outbox([&](int sockNo, int count) { sent << QStringLiteral("left out %1 %2").arg(sockNo).arg(count); });
    const int extra = 25;
    outbox.add([&] {
        for (int i = 0; i < EngineOutbox::kMaxWaitingLogs + extra; ++i)
            outbox.addLog(i % 3, [&sent, i] { sent << QString::number(i); });
        outbox.add([&] { sent << QStringLiteral("end"); });
    });
    ASSERT_EQ(sent.size(), EngineOutbox::kMaxWaitingLogs + 2);
    EXPECT_EQ(sent.first(), QStringLiteral("0"));
    EXPECT_TRUE(sent.contains(QStringLiteral("left out %1 %2")
                                  .arg((EngineOutbox::kMaxWaitingLogs + extra - 1) % 3)
                                  .arg(extra)));
    EXPECT_EQ(sent.last(), QStringLiteral("end"));
}

}  // namespace
