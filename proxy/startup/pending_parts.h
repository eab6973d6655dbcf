// The calls of the start-up, the shut-down and the channel intake into parts
// of the main program that other work provides: box housekeeping, the
// sounds, the receive and send runs, the mailbox window and the account
// dialogs. Each is one function here, filled when its part arrives; until
// then each does the least that keeps the program running and loses nothing.
#pragma once

#include <QString>
#include <QStringList>

namespace ProxyPending {

// Event sounds (1 greeting, 4 exit).
void PlayEventSound(int event);
// The new-account dialog; the saved account row, 0 when cancelled.
int AcountFormNew();
// The mail-check settings dialog on a page, modal.
void MailchkFormShow(int page);
// The mailbox window: loaded hidden at start, unloaded at the end.
void MailboxWindowLoad();
void MailboxWindowUnload();
// Automatic box sorting without asking.
void MailFuriwakeAll(int ask);
// The receive and send runs end when the engine has gone.
void EngineRunsEnded();
// The pet switcher changed the mail clients.
void PostPetEditRefresh();

}  // namespace ProxyPending
