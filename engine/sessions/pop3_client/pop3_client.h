// The POP3 fetch ("CPOP3"): logs in to a provider for one account, lists the
// mailbox, asks the main program about every message and fetches, deletes or
// holds it as told. With the POP-before-SMTP option it only logs in.
#pragma once

#include "engine/session_kinds.h"

namespace Pop3Client {

SessionOutcome Run(SessionContext& c);

}  // namespace Pop3Client
