// The calls of the start-up, the shut-down and the channel intake into the
// mailbox window and the account dialog, which do not exist yet. Each does
// the least that keeps the program running and loses nothing.
#pragma once

#include <QString>
#include <QStringList>

namespace ProxyPending {

// The new-account dialog; the saved account row, 0 when cancelled.
int AcountFormNew();
// The mailbox window: loaded hidden at start, unloaded at the end.
void MailboxWindowLoad();
void MailboxWindowUnload();
// The pet switcher changed the mail clients.
void PostPetEditRefresh();

}  // namespace ProxyPending
