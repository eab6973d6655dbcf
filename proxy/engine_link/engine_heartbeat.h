// The main program's heartbeat to the socket engine: "Active" at each look
// of the engine watch, which the engine's main thread answers "Ack" whatever
// its sessions do on their threads. An engine that leaves the heartbeat
// unanswered for kDeafMs is hung (stopped, or stuck): it is ended and
// started again as a dead one is. The silence is counted in the main
// program's own running time: a look that comes long after the one before
// (the main program itself was held up, and the answers may still wait to
// be read) starts the count again.
#pragma once

#include <QtGlobal>

class EngineHeartbeat {
public:
    static constexpr qint64 kDeafMs = 5000;
    // A gap between two looks longer than this: the main program was held up.
    static constexpr qint64 kHeldUpMs = 3000;

    // A look at `nowMs` (steady clock); a heartbeat goes with every look.
    void look(qint64 nowMs);
    // The engine answered (any "Ack" of it).
    void answered() { unansweredSinceMs_ = -1; }
    bool deaf(qint64 nowMs) const { return unansweredSinceMs_ >= 0 && nowMs - unansweredSinceMs_ >= kDeafMs; }
    // Another engine, or none: nothing is owed.
    void reset() { *this = EngineHeartbeat(); }

private:
    qint64 lastLookMs_ = -1;
    qint64 unansweredSinceMs_ = -1;
};
