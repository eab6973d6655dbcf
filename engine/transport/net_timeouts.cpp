/*
 * Gives the sessions' waits in milliseconds, each settled at its first call, so changing a
 * variable later has no effect.
 */
#include "engine/transport/net_timeouts.h"

#include "foundation/channel/sock_protocol.h"

#include <QByteArray>

namespace NetTimeouts {

namespace {

constexpr int kDataEndMs = 10 * 60 * 1000;
constexpr int kLoginMs = 10 * 1000;

}  // namespace

int FromEnvironment(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariable(name).toInt(&ok);
    // Text that is unset, not a whole number or too big for int clears ok: "5000" gives 5000,
    // while "10s", "0" and "-1" give the fallback.
    return ok && value > 0 ? value : fallback;
}

int NetworkMs() {
    static const int ms = FromEnvironment("KIVO_NET_TIMEOUT_MS", SockProtocol::kNetworkTimeoutMs);
    return ms;
}

int LoginMs() {
    static const int ms = FromEnvironment("KIVO_LOGIN_TIMEOUT_MS", kLoginMs);
    return ms;
}

int DataEndMs() {
    static const int ms = FromEnvironment("KIVO_DATA_END_TIMEOUT_MS", kDataEndMs);
    return ms;
}

}  // namespace NetTimeouts
