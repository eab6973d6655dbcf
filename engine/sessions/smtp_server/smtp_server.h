// The local SMTP server ("SSMTP"): takes outgoing mail from the users' mail
// clients on this computer, stores each mail in the send box with its
// envelope recipients beside it, and hands it to the main program.
#pragma once

#include "engine/session_kinds.h"

class NetConnection;

namespace SmtpServer {

// The listener.
SessionOutcome Run(SessionContext& c);

// One accepted connection.
SessionOutcome Serve(SessionContext& c, NetConnection& net);

}  // namespace SmtpServer
