/*
 * Builds a traffic log entry: the bytes are cut to the limit first, then decoded, and a password
 * is masked last.
 */
#include "engine/transport/traffic_text.h"

#include "foundation/channel/sock_protocol.h"
#include "platform/cp932.h"

namespace TrafficText {

QString Of(char letter, QByteArrayView bytes) {
    const QString shown = Cp932::decode(bytes.first(std::min(bytes.size(), kShownBytes)));
    return QString(QLatin1Char(letter)) + QStringLiteral("=[") + SockProtocol::PasswordMasked(shown) +
           QStringLiteral("]");
}

}  // namespace TrafficText
