// The send session ("CSMTP"): sends the mails of one send run to the
// provider's SMTP server by the script the main program wrote, and reports
// each mail the server took.
#pragma once

#include "engine/session_kinds.h"

class NetConnection;

namespace SmtpClient {

// Looks up the host, connects and plays the script.
SessionOutcome Run(SessionContext& c);

// The dialogue on a started connection.
SessionOutcome Dialogue(SessionContext& c, NetConnection& net);

}  // namespace SmtpClient
