#include "engine/transport/net_timeouts.h"

#include "foundation/channel/sock_protocol.h"

#include <QByteArray>

#include <cstdlib>

namespace NetTimeouts {

int NetworkMs() {
    static const int ms = [] {
        bool ok = false;
        const int value = qEnvironmentVariable("KIVO_NET_TIMEOUT_MS").toInt(&ok);
        return ok && value > 0 ? value : SockProtocol::kNetworkTimeoutMs;
    }();
    return ms;
}

}  // namespace NetTimeouts
