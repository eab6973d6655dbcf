/*
 * Does nothing for each call; the account dialog answers 0, as if cancelled.
 */
#include "proxy/startup/pending_parts.h"

namespace ProxyPending {

int AcountFormNew() { return 0; }
void MailboxWindowLoad() {}
void MailboxWindowUnload() {}
void PostPetEditRefresh() {}

}  // namespace ProxyPending
