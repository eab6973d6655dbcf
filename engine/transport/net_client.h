// The way a client session reaches its provider: look up the host, probe its
// addresses, connect (a connect that is under way counts as started; the
// session waits for it through NetConnection::waitConnected).
#pragma once

#include "engine/transport/host_lookup.h"

#include <QString>

class SessionContext;

namespace NetClient {

// The port of a session: its own when nonzero, else the operating system's
// service table entry for `service` over TCP, else `fallback`.
int PortOf(int port, const char* service, int fallback);

// Looks up the session's host and logs "Host ->[...]". False with a failure text.
bool LookUp(SessionContext& c, HostLookup::Entry& entry, QString& failure);

// Probes the addresses and starts a connection to the winner. The socket, or
// -1 with a failure text.
int Connect(SessionContext& c, const HostLookup::Entry& entry, int port, QString& failure);

}  // namespace NetClient
