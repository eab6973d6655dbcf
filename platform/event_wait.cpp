#include "platform/event_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace EventWait {

void pumpOnce() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool until(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                            : QDeadlineTimer(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return done();
        if (QCoreApplication::instance()) {
            // Sleep in the event loop for at most a few milliseconds so that a
            // condition set by another thread is seen promptly.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        QThread::usleep(200);
    }
    return true;
}

void pumpFor(int milliseconds) {
    until([] { return false; }, milliseconds);
}

}  // namespace EventWait
