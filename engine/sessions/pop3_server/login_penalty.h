// Failed logins at the local POP3 server, counted per local account and user
// name. Every client comes from this computer, so its address tells nobody
// apart; the account that owns the client's socket does: another account's
// program guessing a member's password never slows or refuses the member's
// own logins. The password checked there is the provider's, so guessing is
// slowed as Dovecot's authentication penalty slows it: after a failure every
// later login of that account and name waits before it is checked, 2 s after
// the first failure in a row, doubling up to 15 s. The checks of one row
// follow each other at least that far apart however many connections try at
// once, and a right password waits as a wrong one does, so a quick answer
// gives nothing away. A success ends the row; a row is forgotten an hour
// after its last failure.
#pragma once

#include <QString>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

struct LoginPenaltyLimits {
    int firstMs = 2000;
    int longestMs = 15000;
    // A login that would wait longer than this behind the others of its row
    // is refused unchecked: no connection is held for ever.
    int queueMs = 60000;
};

// Whose logins a row counts: the local account that owns the client's
// socket (PeerAccount::kUnknown, an account of its own, when the kernel did
// not tell) and the user name the client gave.
struct LoginKey {
    qint64 account = -1;
    QString user;
};

class LoginPenalty {
public:
    using Clock = std::chrono::steady_clock;
    using Limits = LoginPenaltyLimits;

    static constexpr std::chrono::hours kForgetAfter{1};
    static constexpr size_t kRowsKept = 256;

    explicit LoginPenalty(Limits limits = {}) : limits_(limits) {}

    struct Turn {
        // When the login may be checked; none: refused unchecked.
        std::optional<Clock::time_point> checkAt;
        // The row's logins refused unchecked, this one counted.
        int refused = 0;
    };
    Turn reserve(const LoginKey& key, Clock::time_point now);
    // A check said no: the row's failures in a row, this one counted.
    int failed(const LoginKey& key, Clock::time_point now);
    void succeeded(const LoginKey& key);

private:
    struct Row {
        int failures = 0;
        int refused = 0;
        Clock::time_point lastFailure;
        Clock::time_point nextCheck;
    };
    using RowName = std::pair<qint64, QString>;

    static RowName nameOf(const LoginKey& key) { return {key.account, key.user.toCaseFolded()}; }
    std::chrono::milliseconds penalty(int failures) const;
    Row& row(const LoginKey& key, Clock::time_point now);

    Limits limits_;
    std::mutex lock_;
    std::map<RowName, Row> rows_;
};
