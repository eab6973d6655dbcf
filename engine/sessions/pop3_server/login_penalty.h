// Failed logins at the local POP3 server, counted per user name (every
// client comes from this computer, so the address tells nobody apart). The
// password checked there is the provider's, so guessing is slowed as
// Dovecot's authentication penalty slows it: after a failure every later
// login of that name waits before it is checked, 2 s after the first failure
// in a row, doubling up to 15 s. The checks of one name follow each other at
// least that far apart however many connections try at once, and a right
// password waits as a wrong one does, so a quick answer gives nothing away.
// A success ends the row; a row is forgotten an hour after its last failure.
#pragma once

#include <QString>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>

struct LoginPenaltyLimits {
    int firstMs = 2000;
    int longestMs = 15000;
    // A login that would wait longer than this behind the others of its
    // name is refused unchecked: no connection is held for ever.
    int queueMs = 60000;
};

class LoginPenalty {
public:
    using Clock = std::chrono::steady_clock;
    using Limits = LoginPenaltyLimits;

    static constexpr std::chrono::hours kForgetAfter{1};
    static constexpr size_t kRowsKept = 256;

    explicit LoginPenalty(Limits limits = {}) : limits_(limits) {}

    // When the next login of `user` may be checked; none: refused unchecked.
    std::optional<Clock::time_point> reserve(const QString& user, Clock::time_point now);
    // A check said no: the failures of the name in a row, this one counted.
    int failed(const QString& user, Clock::time_point now);
    void succeeded(const QString& user);

private:
    struct Row {
        int failures = 0;
        Clock::time_point lastFailure;
        Clock::time_point nextCheck;
    };

    std::chrono::milliseconds penalty(int failures) const;
    Row& row(const QString& user, Clock::time_point now);

    Limits limits_;
    std::mutex lock_;
    std::map<QString, Row> rows_;
};
