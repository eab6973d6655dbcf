// The calls of the start-up, the shut-down and the channel intake into parts
// of the main program that other work provides: the tray's toolbar and
// timers, the new-mail notice, the check schedule, box housekeeping, the
// receive and send runs, the mailbox window and the account dialogs. Each
// is one function here, filled when its part arrives; until then each does
// the least that keeps the program running and loses nothing.
#pragma once

#include <QString>
#include <QStringList>

namespace ProxyPending {

// Event sounds (1 greeting, 4 exit).
void PlayEventSound(int event);
// The main window's toolbar.
void ToolbarBuild();
// The toolbar's mailbox-window and log buttons, and their handlers.
void ToolbarButtonsApply(int mailboxShown, int logShown);
// The log buttons of both toolbars show up (the log window hid).
void LogButtonsRelease();
// A tray-icon mouse message (513 left, 515 double, 516 right).
void TrayMouseMessage(int message);
// The toolbar's pop-up button is released (the pop-up notifier quit).
void PopUpButtonRelease();
// The new-account dialog; the saved account row, 0 when cancelled.
int AcountFormNew();
// The mail-check settings dialog on a page, modal.
void MailchkFormShow(int page);
// The mailbox window: loaded hidden at start, unloaded at the end.
void MailboxWindowLoad();
void MailboxWindowUnload();
// Automatic box sorting without asking.
void MailFuriwakeAll(int ask);
// The new-mail counts set quietly for both sides.
void NewMailNotifyQuiet();
// The check schedule.
void IntervalTimerSet(const QString& mode, int minutes, int shiftAtStart);
// The receive and send runs end when the engine has gone.
void EngineRunsEnded();
// The pet switcher changed the mail clients.
void PostPetEditRefresh();

}  // namespace ProxyPending
