// kill -9 in the middle of a move, a pack, a delete into 削除, an import and a
// save of an index file, then the consistency rebuild: every mail taken
// before is in exactly one box file with exactly one row. The short form of
// bench/mailbox's seeded loop.
#include "tests/support/kill_rounds/kill_rounds.h"

#include <gtest/gtest.h>

namespace {

constexpr int kKillRebuildMails = 1000;
constexpr unsigned kKillRebuildRounds = 3;

class KillRebuild : public ::testing::TestWithParam<QString> {};

TEST_P(KillRebuild, TheRebuildLeavesEveryMailOnceWithOneRow) {
    killrounds::KillStation station(GetParam(), kKillRebuildMails);
    ASSERT_EQ(station.error(), QString());
    int killed = 0;
    for (unsigned seed = 1; seed <= kKillRebuildRounds; ++seed) {
        const killrounds::Finding found = station.round(seed);
        EXPECT_TRUE(found.sound()) << "seed " << seed << ": " << found.text().toStdString();
        killed += found.killed ? 1 : 0;
    }
    EXPECT_GT(killed, 0) << "no round was killed in the middle";
}

INSTANTIATE_TEST_SUITE_P(KillPoints, KillRebuild, ::testing::ValuesIn(killrounds::kKillOps),
                         [](const auto& info) { return info.param.toStdString(); });

}  // namespace
