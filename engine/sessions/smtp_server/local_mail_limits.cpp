/*
 * Reads each bound from the environment on its first call and keeps that value for the rest of the
 * process.
 */
#include "engine/sessions/smtp_server/local_mail_limits.h"

#include "engine/transport/net_timeouts.h"

namespace LocalMailLimits {

int MaxBytes() {
    static const int bytes = NetTimeouts::FromEnvironment("KIVO_LOCAL_MAIL_MAX_BYTES", kMaxBytes);
    return bytes;
}

int FilingWaitMs() {
    static const int ms = NetTimeouts::FromEnvironment("KIVO_LOCAL_FILING_WAIT_MS", 0);
    return ms;
}

}  // namespace LocalMailLimits
