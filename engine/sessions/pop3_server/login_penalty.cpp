/*
 * Spaces out password checks per row. reserve hands out the time of a check, and failed or
 * succeeded then reports its result; all three work on the rows under one lock.
 */
#include "engine/sessions/pop3_server/login_penalty.h"

#include <algorithm>

// With the default limits, 1 to 4 failures give 2000, 4000, 8000 and 15000 ms: doubling stops at
// 16000, which the minimum cuts down. Stopping there also keeps ms from growing with the failure
// count.
std::chrono::milliseconds LoginPenalty::penalty(int failures) const {
    if (failures <= 0) return std::chrono::milliseconds(0);
    qint64 ms = limits_.firstMs;
    for (int i = 1; i < failures && ms < limits_.longestMs; ++i) ms *= 2;
    return std::chrono::milliseconds(std::min<qint64>(ms, limits_.longestMs));
}

LoginPenalty::Row& LoginPenalty::row(const LoginKey& key, Clock::time_point now) {
    // Made-up names each leave a row: those with nothing left to wait for go.
    if (rows_.size() >= kRowsKept)
        std::erase_if(rows_, [now](const auto& named) {
            const Row& r = named.second;
            // A row with turns still ahead stays, or its queue would be lost.
            return r.nextCheck <= now && (r.failures == 0 || now - r.lastFailure >= kForgetAfter);
        });
    Row& r = rows_[nameOf(key)];
    if (r.failures > 0 && now - r.lastFailure >= kForgetAfter) r = Row{};
    return r;
}

LoginPenalty::Turn LoginPenalty::reserve(const LoginKey& key, Clock::time_point now) {
    std::lock_guard<std::mutex> guard(lock_);
    Row& r = row(key, now);
    const Clock::time_point at = std::max(now, r.nextCheck);
    if (at - now > std::chrono::milliseconds(limits_.queueMs)) return {std::nullopt, ++r.refused};
    // Each turn pushes the next one back: right after a first failure, three logins at once get 2,
    // 4 and 6 s.
    r.nextCheck = at + penalty(r.failures);
    return {at, r.refused};
}

int LoginPenalty::failed(const LoginKey& key, Clock::time_point now) {
    std::lock_guard<std::mutex> guard(lock_);
    Row& r = row(key, now);
    ++r.failures;
    r.lastFailure = now;
    // The later time wins, so turns already handed out keep their distance.
    r.nextCheck = std::max(r.nextCheck, now + penalty(r.failures));
    return r.failures;
}

void LoginPenalty::succeeded(const LoginKey& key) {
    std::lock_guard<std::mutex> guard(lock_);
    rows_.erase(nameOf(key));
}
