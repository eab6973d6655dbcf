// The local POP3 server ("SPOP3"): serves each user's mail to that user's
// own mail client. The main program checks every login, names the maildrop
// (a list of mail ids and sizes with copies in the work folder) and is told of
// every DELE and of the sign-off.
#pragma once

#include "engine/session_kinds.h"

class NetConnection;

namespace Pop3Server {

// The listener.
SessionOutcome Run(SessionContext& c);

// One accepted connection.
SessionOutcome Serve(SessionContext& c, NetConnection& net);

}  // namespace Pop3Server
