// Which local accounts may hand mail to the local SMTP server, on a clock of
// the test's own: the station's own account always, another only while a
// right login at the local POP3 server holds (its mail account's minutes,
// 15 when they are none or out of range), an unknown one never, and one
// account's login opens nothing for another.
#include "engine/sessions/smtp_server/sending_holds.h"

#include "engine/transport/peer_account.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Clock = SendingHolds::Clock;
using std::chrono::minutes;
using std::chrono::seconds;

constexpr qint64 kStationAccount = 1000;
constexpr qint64 kMemberAccount = 1001;
constexpr qint64 kOtherAccount = 65534;

struct HoldStep {
    char action;       // 'l' logged in (minutes), 's' may send?
    qint64 account;
    seconds at;
    int minutes = 0;   // 'l': the mail account's minutes
    bool may = false;  // 's': the answer expected
};

struct HoldCase {
    const char* name;
    std::vector<HoldStep> steps;
};

class SendingHoldCases : public ::testing::TestWithParam<HoldCase> {};

TEST_P(SendingHoldCases, TakesMailAsTheHoldsSay) {
    SendingHolds holds(kStationAccount);
    const Clock::time_point start = Clock::now();
    int n = 0;
    for (const HoldStep& s : GetParam().steps) {
        SCOPED_TRACE(++n);
        if (s.action == 'l') holds.loggedIn(s.account, s.minutes, start + s.at);
        else EXPECT_EQ(holds.maySend(s.account, start + s.at), s.may);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SendingHoldCases,
    ::testing::Values(
        HoldCase{"TheStationsOwnAccountAlwaysSends", {{'s', kStationAccount, seconds(0), 0, true}}},
        HoldCase{"AnUnknownAccountNeverSends",
                 {{'l', PeerAccount::kUnknown, seconds(0), 15}, {'s', PeerAccount::kUnknown, seconds(1), 0, false}}},
        HoldCase{"AnotherAccountSendsWhileItsLoginHolds",
                 {{'s', kMemberAccount, seconds(0), 0, false},
                  {'l', kMemberAccount, seconds(10), 5},
                  {'s', kMemberAccount, seconds(11), 0, true},
                  {'s', kMemberAccount, seconds(10) + minutes(5) - seconds(1), 0, true},
                  {'s', kMemberAccount, seconds(10) + minutes(5), 0, false}}},
        HoldCase{"MinutesOutOfRangeHoldFifteen",
                 {{'l', kMemberAccount, seconds(0), 0},
                  {'s', kMemberAccount, minutes(15) - seconds(1), 0, true},
                  {'s', kMemberAccount, minutes(15), 0, false},
                  {'l', kOtherAccount, seconds(0), 150},
                  {'s', kOtherAccount, minutes(15), 0, false}}},
        HoldCase{"ALaterLoginRenewsTheHold",
                 {{'l', kMemberAccount, seconds(0), 1}, {'l', kMemberAccount, seconds(50), 1}, {'s', kMemberAccount, seconds(100), 0, true}}},
        HoldCase{"OneAccountsLoginOpensNothingForAnother",
                 {{'l', kMemberAccount, seconds(0), 15}, {'s', kOtherAccount, seconds(1), 0, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
