// The local servers' side: listening sockets on the loopback addresses only
// (only mail clients on this computer may reach the station) and the loop
// that hands every accepted connection to a session slot of its own.
#pragma once

#include "engine/session_kinds.h"

#include <QByteArray>
#include <QString>

#include <functional>

class NetConnection;
class SessionContext;
struct SessionRecord;

namespace NetListener {

// The dialogue of one accepted connection; the connection is closed
// gracefully after it.
using Dialogue = std::function<SessionOutcome(SessionContext&, NetConnection&)>;

// How often a port's twin that another program held is tried again.
constexpr int kRetakeMs = 2000;
// How long a twin held by a socket no program listens on (the port's
// connections an earlier run left still closing) is waited for before it is
// told; a listening program is told at once.
constexpr int kClosingWaitMs = 10000;

// The wait limit of a local connection's next read: what is left of its
// login time (counted from the accept) until `underWay` (the POP3 client
// spoke, the SMTP client greeted), then the network time-out. False when the
// login time is over.
bool LimitToLoginTime(NetConnection& net, const SessionRecord& record, bool underWay);

// The whole life of a local server: listen on both loopback addresses, then
// accept until the engine ends or the "Close" line comes. A port that cannot
// be had is told in "ReRise", with the local accounts whose programs hold
// it; when another program's socket stands in the way, the server goes on
// with the address it has (if any) and takes the other back once it is
// free, needing neither a restart nor the ports dialog. A port another
// listener of this engine serves is refused: "ReRise", and the server
// ends. `letter` tags the accept log line ("P", "S"). Each connection takes a place of the local
// servers when the table has one and its client's local account has not
// taken its share; one given none gets the `refusal` line before it is
// closed.
SessionOutcome Serve(SessionContext& c, const char* service, int fallbackPort, char letter, const QByteArray& refusal,
                     Dialogue dialogue);

}  // namespace NetListener
