// How the engine tells that its main program is gone: the main program's
// slot, once held, is free (a killed main program sends no "Quit"), or the
// main program that sends the engine a heartbeat each second has sent none
// for kSilentMs. The bound is long: a main program stopped for a moment, or
// held up by a long step of its own on a loaded machine, finds its engine
// still there when it goes on; one silent longer meets an engine that ended
// (the sessions it could not have finished without the main program anyway)
// and starts another, on the ports it still holds. A main program that never
// sent a heartbeat is judged by its slot alone.
#pragma once

#include <QtGlobal>

class MainLiveness {
public:
    static constexpr qint64 kSilentMs = 60000;

    enum class Look {
        NotYet,  // no main program seen yet: the engine waits for one
        Alive,
        Gone,    // its slot is free
        Silent,  // it holds its slot but its heartbeat stopped
    };

    // A heartbeat came at nowMs (steady clock).
    void heard(qint64 nowMs) { heardAtMs_ = nowMs; }
    Look look(bool slotHeld, qint64 nowMs);
    // The last sign of the main program: its last heartbeat, or (without
    // heartbeats) the last look that saw its slot held; -1 before any.
    qint64 lastSignMs() const { return lastSignMs_; }

private:
    bool seen_ = false;
    qint64 heardAtMs_ = -1;
    qint64 lastSignMs_ = -1;
};
