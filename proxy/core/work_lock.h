// The main program's single work token. Long commands, timer jobs and the
// draining of channel lines take it so that they never run inside each
// other's event pumping. The drains of channel lines, refused for more than
// 2000 ms, are let through once, so a token somebody forgot to free cannot
// stop the intake; window commands never are (WorkLockTake).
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
// A window command's take: -1 only when owner now holds the lock; 0 when
// refused; kWorkLockDropped when refused for the whole let-through time,
// where WorkLockGet would let it through beside the holder. Either refusal
// drops the command.
constexpr int kWorkLockDropped = 1;
int WorkLockTake(qint32 owner);
// Frees the lock when owner holds it.
void WorkLockFree(qint32 owner);

// Start-up: free flag, holder and let-through time all 0.
void WorkLockReset();
const WorkLock& WorkLockState();

// The millisecond tick the let-through is measured on; tests put in a clock
// of their own (an empty one brings the steady clock back).
void WorkLockTickSourceSet(std::function<qint64()> source);

// -1 while a stop of the running long command was asked for (Esc in the
// mailbox window or the progress window); the command takes it up between
// its steps.
extern qint16 CancelRequest;

// -1 always: the program may end now.
int EndOkChk();

// Waits the seconds on the clock of the day, pumping events; a wait across
// midnight first waits for the clock to wrap.
void SecondsWait(double seconds);

}  // namespace ProxyModule
