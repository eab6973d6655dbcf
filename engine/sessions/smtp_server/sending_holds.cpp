/*
 * Keeps one expiry time per local account: a login writes it, a later mail check compares it with
 * the clock, both under one lock.
 */
#include "engine/sessions/smtp_server/sending_holds.h"

#include "engine/transport/peer_account.h"

void SendingHolds::loggedIn(qint64 account, int minutes, Clock::time_point now) {
    if (account == PeerAccount::kUnknown) return;
    if (minutes < 1 || minutes > 99) minutes = kDefaultMinutes;
    const Clock::time_point until = now + std::chrono::minutes(minutes);
    std::lock_guard<std::mutex> guard(lock_);
    // Holds that ran out go first; the table never outgrows the accounts of
    // one computer.
    std::erase_if(until_, [now](const auto& hold) { return hold.second <= now; });
    // With the table full of running holds, a new account gets none, but a listed one can still be
    // extended.
    if (until_.size() >= kAccountsKept && !until_.contains(account)) return;
    Clock::time_point& kept = until_[account];
    // A later, shorter login never cuts a hold: 30 minutes from 0 outlasts 15 from 10.
    kept = std::max(kept, until);
}

bool SendingHolds::maySend(qint64 account, Clock::time_point now) {
    if (account == PeerAccount::kUnknown) return false;
    if (account == stationAccount_) return true;
    std::lock_guard<std::mutex> guard(lock_);
    const auto hold = until_.find(account);
    return hold != until_.end() && now < hold->second;
}
