/*
 * Keeps one table for the whole program that ties each session word to a kind number and a runner.
 * The four protocol words stand in it from the first use, with empty runners that Register fills
 * in. Find returns a copy of the entry, so the caller uses it after the lock is released.
 */
#include "engine/session_kinds.h"

#include "foundation/channel/sock_protocol.h"

#include <mutex>
#include <vector>

namespace SessionKinds {

namespace {

std::mutex& tableLock() {
    static std::mutex m;
    return m;
}

std::vector<SessionKindEntry>& table() {
    using namespace SockProtocol;
    static std::vector<SessionKindEntry> kinds{
        {CPOP3, KindCPOP3, {}}, {SPOP3, KindSPOP3, {}}, {CSMTP, KindCSMTP, {}}, {SSMTP, KindSSMTP, {}}};
    return kinds;
}

bool named(const QString& word) { return SockProtocol::IsSessionWord(word) && word.size() == 5; }

}  // namespace

void Register(const QString& word, int kind, SessionRunner runner) {
    std::lock_guard<std::mutex> guard(tableLock());
    for (SessionKindEntry& e : table()) {
        if (e.word.compare(word, Qt::CaseInsensitive) == 0) {
            e.kind = kind;
            e.runner = std::move(runner);
            return;
        }
    }
    table().push_back({word, kind, std::move(runner)});
}

void Unregister(const QString& word) {
    std::lock_guard<std::mutex> guard(tableLock());
    auto& kinds = table();
    for (auto it = kinds.begin(); it != kinds.end(); ++it) {
        if (it->word.compare(word, Qt::CaseInsensitive) != 0) continue;
        // A protocol word keeps its row and kind, so Find still recognises its commands.
        if (named(it->word)) it->runner = {};
        else kinds.erase(it);
        return;
    }
}

std::optional<SessionKindEntry> Find(const QString& field0) {
    std::lock_guard<std::mutex> guard(tableLock());
    // The first matching row wins: an added word that begins with an earlier row's word is never
    // reached.
    for (const SessionKindEntry& e : table())
        if (field0.startsWith(e.word, Qt::CaseInsensitive)) return e;
    return std::nullopt;
}

}  // namespace SessionKinds
