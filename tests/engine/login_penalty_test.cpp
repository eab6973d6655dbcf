// The wait before a login of the local POP3 server is checked, on a clock of
// the test's own: each failure in a row doubles it up to its longest, the
// logins of one name follow each other that far apart, a success ends the
// row, and a login that would wait too long is refused unchecked.
#include "engine/sessions/pop3_server/login_penalty.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Clock = LoginPenalty::Clock;

struct PenaltyStep {
    char action;      // 'r' reserve, 'f' failed, 's' succeeded
    const char* user;
    qint64 atMs;
    qint64 waitMs;    // reserve: the wait expected, -1 refused unchecked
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
        const QString user = QString::fromLatin1(s.user);
        switch (s.action) {
        case 'r': {
            const auto checkAt = penalty.reserve(user, at);
            if (s.waitMs < 0) {
                EXPECT_FALSE(checkAt.has_value());
            } else {
                ASSERT_TRUE(checkAt.has_value());
                EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(*checkAt - at).count(), s.waitMs);
            }
            break;
        }
        case 'f': penalty.failed(user, at); break;
        default: penalty.succeeded(user); break;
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
                     {'r', "taro", 0, 60000}, {'r', "taro", 0, -1}, {'r', "hana", 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
