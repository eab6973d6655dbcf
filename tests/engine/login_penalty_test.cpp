// The wait before a login of the local POP3 server is checked, on a clock of
// the test's own: each failure in a row doubles it up to its longest, the
// logins of one local account and name follow each other that far apart, a
// success ends the row, a login that would wait too long is refused unchecked
// (and counted), and another account's failures never touch the row.
#include "engine/sessions/pop3_server/login_penalty.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Clock = LoginPenalty::Clock;

constexpr qint64 kMember = 1000;
constexpr qint64 kOther = 65534;

struct PenaltyStep {
    char action;      // 'r' reserve, 'f' failed, 's' succeeded
    const char* user;
    qint64 atMs;
    qint64 waitMs;    // reserve: the wait expected, -1 refused unchecked
    int refused = 0;  // refused unchecked: the row's count of them
    qint64 account = kMember;
};

struct PenaltyCase {
    const char* name;
    std::vector<PenaltyStep> steps;
};

class LoginPenaltyCases : public ::testing::TestWithParam<PenaltyCase> {};

TEST_P(LoginPenaltyCases, WaitsAsTheRowSays) {
    LoginPenalty penalty;  // 2 s, doubling up to 15 s, at most a minute in the queue
    const Clock::time_point start = Clock::now();
    int n = 0;
    for (const PenaltyStep& s : GetParam().steps) {
        SCOPED_TRACE(++n);
        const Clock::time_point at = start + std::chrono::milliseconds(s.atMs);
        const LoginKey key{s.account, QString::fromLatin1(s.user)};
        switch (s.action) {
        case 'r': {
            const LoginPenalty::Turn turn = penalty.reserve(key, at);
            if (s.waitMs < 0) {
                EXPECT_FALSE(turn.checkAt.has_value());
                EXPECT_EQ(turn.refused, s.refused);
            } else {
                ASSERT_TRUE(turn.checkAt.has_value());
                EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(*turn.checkAt - at).count(), s.waitMs);
            }
            break;
        }
        case 'f': penalty.failed(key, at); break;
        default: penalty.succeeded(key); break;
        }
    }
}

constexpr qint64 kHour = 3600 * 1000;

INSTANTIATE_TEST_SUITE_P(
    Rows, LoginPenaltyCases,
    ::testing::Values(
        PenaltyCase{"AFirstLoginIsCheckedAtOnce", {{'r', "taro", 0, 0}, {'r', "taro", 0, 0}}},
        PenaltyCase{"EachFailureInARowDoublesTheWaitUpToFifteenSeconds",
                    {{'r', "taro", 0, 0}, {'f', "taro", 0, 0},
                     {'r', "taro", 100, 1900}, {'f', "taro", 2000, 0},
                     {'r', "taro", 2000, 4000}, {'f', "taro", 6000, 0},
                     {'r', "taro", 6000, 8000}, {'f', "taro", 14000, 0},
                     {'r', "taro", 14000, 15000}}},
        PenaltyCase{"LoginsOfOneNameAtOnceAreSpacedOut",
                    {{'f', "taro", 0, 0}, {'r', "taro", 0, 2000}, {'r', "taro", 0, 4000}, {'r', "taro", 0, 6000}}},
        PenaltyCase{"ARightPasswordWaitsTooAndItsSuccessEndsTheRow",
                    {{'f', "taro", 0, 0}, {'r', "taro", 0, 2000}, {'s', "taro", 2000, 0}, {'r', "taro", 2000, 0}}},
        PenaltyCase{"TheNameCountsWithoutLetterCase",
                    {{'f', "taro", 0, 0}, {'r', "hana", 0, 0}, {'r', "TARO", 0, 2000}}},
        PenaltyCase{"ARowIsForgottenAnHourAfterItsLastFailure",
                    {{'f', "taro", 0, 0}, {'f', "taro", 0, 0}, {'r', "taro", kHour - 1, 0},
                     {'f', "taro", kHour, 0}, {'r', "taro", kHour, 2000}}},
        PenaltyCase{"ALoginThatWouldWaitOverAMinuteIsRefusedUnchecked",
                    {{'f', "taro", 0, 0}, {'f', "taro", 0, 0}, {'f', "taro", 0, 0}, {'f', "taro", 0, 0},
                     {'r', "taro", 0, 15000}, {'r', "taro", 0, 30000}, {'r', "taro", 0, 45000},
                     {'r', "taro", 0, 60000}, {'r', "taro", 0, -1, 1}, {'r', "taro", 0, -1, 2},
                     {'r', "hana", 0, 0}}},
        PenaltyCase{"AnotherAccountsGuessesLeaveTheMembersLoginAlone",
                    {{'f', "taro", 0, 0, 0, kOther}, {'f', "taro", 0, 0, 0, kOther}, {'f', "taro", 0, 0, 0, kOther},
                     {'f', "taro", 0, 0, 0, kOther}, {'r', "taro", 0, 15000, 0, kOther},
                     {'r', "taro", 0, 30000, 0, kOther}, {'r', "taro", 0, 45000, 0, kOther},
                     {'r', "taro", 0, 60000, 0, kOther}, {'r', "taro", 0, -1, 1, kOther}, {'r', "taro", 0, 0},
                     {'f', "taro", 0, 0}, {'r', "taro", 0, 2000}, {'s', "taro", 2000, 0},
                     {'r', "taro", 2000, -1, 2, kOther}}},
        PenaltyCase{"AnUnknownAccountIsOneOfItsOwn",
                    {{'f', "taro", 0, 0, 0, -1}, {'r', "taro", 0, 2000, 0, -1}, {'r', "taro", 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
