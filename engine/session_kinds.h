// The session kinds the engine can run. The protocol names four (CPOP3,
// SPOP3, CSMTP, SSMTP); each gets its dialogue by registering a runner here.
// A command of a named kind without a runner starts a session that ends at
// once in error.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class SessionContext;

// The outcome of a session's work: failed sessions get the error bit in their
// end report and their failure text in the log.
struct SessionOutcome {
    bool failed = false;
    QString failureText;
};

using SessionRunner = std::function<SessionOutcome(SessionContext&)>;

struct SessionKindEntry {
    QString word;          // compared with field 0 as a prefix, case ignored
    int kind = 0;          // SockProtocol::SessionKind: how the command's fields are taken
    SessionRunner runner;  // empty: not built into this engine
};

namespace SessionKinds {

// Adds a kind or gives a named kind its runner. Call before the engine starts.
void Register(const QString& word, int kind, SessionRunner runner);

// Removes a kind added by Register (the four named kinds lose only their runner).
void Unregister(const QString& word);

// The kind whose word begins field 0, if any.
std::optional<SessionKindEntry> Find(const QString& field0);

}  // namespace SessionKinds
