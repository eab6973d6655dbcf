#include "platform/event_wait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

namespace EventWait {

namespace {

// A condition on outside state (a lock another program holds) changes with
// no event here; it is asked again this often all the same.
constexpr int kRecheckMs = 50;

}  // namespace

void pumpOnce() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool until(const std::function<bool()>& done, int timeoutMs) {
    if (done()) return true;
    const QDeadlineTimer deadline = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                  : QDeadlineTimer(timeoutMs, Qt::PreciseTimer);
    if (!QCoreApplication::instance() || !QAbstractEventDispatcher::instance()) {
        // No event loop on this thread: nothing can wake us but time.
        while (!deadline.hasExpired()) {
            QThread::msleep(1);
            if (done()) return true;
        }
        return done();
    }
    // The deadline (or the next re-check) is one more event; between events
    // the thread sleeps.
    QTimer alarm;
    alarm.setSingleShot(true);
    alarm.setTimerType(Qt::PreciseTimer);
    while (!done()) {
        if (deadline.hasExpired()) return done();
        const qint64 left = deadline.isForever() ? kRecheckMs : deadline.remainingTime();
        alarm.start(int(std::clamp<qint64>(left, 1, kRecheckMs)));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void pumpFor(int milliseconds) {
    until([] { return false; }, milliseconds);
}

}  // namespace EventWait
