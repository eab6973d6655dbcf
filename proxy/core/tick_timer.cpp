/*
 * Turns an interval and a switch into one running QTimer: both setters store their value and leave
 * the decision to apply(), so they work in either order.
 */
#include "proxy/core/tick_timer.h"

QtTickTimer::QtTickTimer(std::function<void()> onTick, QObject* parent) : QObject(parent) {
    connect(&timer_, &QTimer::timeout, this, [f = std::move(onTick)] { f(); });
}

void QtTickTimer::setInterval(int ms) {
    interval_ = ms;
    apply();
}

void QtTickTimer::setEnabled(bool on) {
    enabled_ = on;
    apply();
}

void QtTickTimer::apply() {
    if (!enabled_ || interval_ <= 0) {
        timer_.stop();
        return;
    }
    // Setting the same values again must not restart the countdown, or frequent calls could keep a
    // tick from ever coming.
    if (timer_.isActive() && timer_.interval() == interval_) return;
    timer_.start(interval_);
}
