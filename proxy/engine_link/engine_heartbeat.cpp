/*
 * Times the engine's silence from the first look left unanswered, not the latest.
 */
#include "proxy/engine_link/engine_heartbeat.h"

void EngineHeartbeat::look(qint64 nowMs) {
    if (lastLookMs_ >= 0 && nowMs - lastLookMs_ > kHeldUpMs) unansweredSinceMs_ = -1;
    lastLookMs_ = nowMs;
    if (unansweredSinceMs_ < 0) unansweredSinceMs_ = nowMs;
}
