/*
 * Judges the main program by its slot first and, once a heartbeat has come, by that heartbeat's
 * age.
 */
#include "engine/main_liveness.h"

MainLiveness::Look MainLiveness::look(bool slotHeld, qint64 nowMs) {
    if (!slotHeld) return seen_ ? Look::Gone : Look::NotYet;
    seen_ = true;
    if (heardAtMs_ < 0) {
        lastSignMs_ = nowMs;
        return Look::Alive;
    }
    lastSignMs_ = heardAtMs_;
    return nowMs - heardAtMs_ > kSilentMs ? Look::Silent : Look::Alive;
}
