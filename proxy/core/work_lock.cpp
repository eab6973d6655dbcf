/*
 * Keeps the single work token in plain file-level state without a mutex, so its callers belong on
 * one thread. Attempt decides each request; WorkLockChk and WorkLockGet turn its timed-out refusal
 * into a pass, while WorkLockTake hands it on unchanged.
 */
#include "proxy/core/work_lock.h"

#include "foundation/text/time_module.h"

#include <QCoreApplication>
#include <QTime>

namespace ProxyModule {

namespace {

WorkLock lock;
std::function<qint64()> tickSource;

qint64 Tick() { return tickSource ? tickSource() : TimeModule::TickCountGet(); }

// -1 taken (owner 0 only asks), 0 refused, kWorkLockDropped refused past the
// let-through time (a new time begins with the next refusal).
int Attempt(qint32 owner) {
    if (lock.freeFlag != 0) {
        if (owner != 0) {
            lock.freeFlag = 0;
            lock.holder = owner;
        }
        lock.staleDeadline = 0;
        return -1;
    }
    const qint64 now = Tick();
    if (lock.staleDeadline != 0) {
        // Refused first at tick 5000, the deadline is 7000: a request at 7000 is still refused,
        // one at 7001 is dropped and clears the deadline. Refusals of different owners share it.
        if (now > lock.staleDeadline) {
            lock.staleDeadline = 0;
            return kWorkLockDropped;
        }
        return 0;
    }
    lock.staleDeadline = now + kWorkLockLetThroughMs;
    return 0;
}

}  // namespace

int WorkLockChk(qint32 owner) {
    const int answer = Attempt(owner);
    return answer == kWorkLockDropped ? -1 : answer;
}

int WorkLockGet(qint32 owner) { return WorkLockChk(owner); }

int WorkLockTake(qint32 owner) { return Attempt(owner); }

void WorkLockFree(qint32 owner) {
    // A caller let through beside the holder never became the holder, so its own release leaves
    // the other's token alone.
    if (owner == lock.holder) {
        lock.freeFlag = -1;
        lock.holder = 0;
    }
}

// Flag 0 means held, here by owner 0: requests are refused until WorkLockFree(0) opens the lock.
void WorkLockReset() { lock = WorkLock{0, 0, 0}; }

const WorkLock& WorkLockState() { return lock; }

void WorkLockTickSourceSet(std::function<qint64()> source) { tickSource = std::move(source); }

qint16 CancelRequest = 0;

int EndOkChk() { return -1; }

void SecondsWait(double seconds) {
    const auto clock = [] { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; };
    double end = clock() + seconds;
    const auto pump = [] {
        for (int i = 0; i < 100; ++i) QCoreApplication::processEvents();
    };
    // Two seconds from 23:59:59 end at 86401, which becomes 1; without first waiting for the clock
    // to wrap, the last loop would end at once.
    if (end >= 86400.0) {
        end -= 86400.0;
        while (clock() >= 1000.0) pump();
    }
    while (clock() < end) pump();
}

}  // namespace ProxyModule
