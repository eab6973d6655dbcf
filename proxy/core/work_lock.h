// The main program's single work token. Long commands, timer jobs and the
// draining of channel lines take it so that they never run inside each
// other's event pumping. A caller refused for more than 2000 ms is let
// through once, so a token somebody forgot to free cannot stop the program.
#pragma once

#include <QtGlobal>

#include <functional>

struct WorkLock {
    qint16 freeFlag = -1;     // -1 free, 0 held
    qint32 holder = 0;        // owner id; 0 never takes it
    qint64 staleDeadline = 0; // millisecond tick, 0 = none
};

namespace ProxyModule {

constexpr int kWorkLockLetThroughMs = 2000;
// The owner id of the main window's own jobs (drains, minute work).
constexpr qint32 kMainWindowOwner = 0x4B4D;

// -1 when the caller may work now, 0 when not; a non-zero owner takes a free
// lock.
int WorkLockChk(qint32 owner);
// The same answer; the name the commands and jobs use.
int WorkLockGet(qint32 owner);
// Frees the lock when owner holds it.
void WorkLockFree(qint32 owner);

// Start-up: free flag, holder and let-through time all 0.
void WorkLockReset();
const WorkLock& WorkLockState();

// The millisecond tick the let-through is measured on; tests put in a clock
// of their own (an empty one brings the steady clock back).
void WorkLockTickSourceSet(std::function<qint64()> source);

// -1 always: the program may end now.
int EndOkChk();

// Waits the seconds on the clock of the day, pumping events; a wait across
// midnight first waits for the clock to wrap.
void SecondsWait(double seconds);

}  // namespace ProxyModule
