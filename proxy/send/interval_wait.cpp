/*
 * Pumps pending events once per step calls, counted in the caller's counter.
 */
#include "proxy/send/interval_wait.h"

#include "platform/event_wait.h"

namespace SendRun {

void IntervalWaitChk(int& counter, int step) {
    // Testing step first keeps the modulo from dividing by zero.
    if (step > 0 && counter % step == 0) EventWait::pumpOnce();
    ++counter;
}

}  // namespace SendRun
