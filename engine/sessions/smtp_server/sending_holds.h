// Who may hand mail to the local SMTP server. Every client comes from this
// computer, so its address tells nobody apart; the local account that owns
// the client's socket does. Mail is taken from the station's own account (the
// family's clients run as the family's desktop user) and, as providers do
// with POP before SMTP, from an account whose client logged in to the local
// POP3 server with a right password within the hold of that mail account
// (its "PBS有効時間" minutes). Any other account's program cannot send in a
// member's name through the family's provider. An account the kernel did
// not tell of is nobody's and never sends.
#pragma once

#include <QtGlobal>

#include <chrono>
#include <map>
#include <mutex>

class SendingHolds {
public:
    using Clock = std::chrono::steady_clock;

    // The hold of a login whose account gives no minutes, or minutes outside
    // 1 to 99 (as the send run reads them).
    static constexpr int kDefaultMinutes = 15;
    static constexpr size_t kAccountsKept = 256;

    explicit SendingHolds(qint64 stationAccount) : stationAccount_(stationAccount) {}

    // A right login at the local POP3 server from a client of `account`,
    // whose mail account holds `minutes`.
    void loggedIn(qint64 account, int minutes, Clock::time_point now);
    // Whether mail from a client of `account` is taken now.
    bool maySend(qint64 account, Clock::time_point now);

private:
    const qint64 stationAccount_;
    std::mutex lock_;
    std::map<qint64, Clock::time_point> until_;
};
