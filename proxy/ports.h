// What the main program's core and its main window ask of the windows above
// them: the mailbox window, the account dialog, the pet switcher's refresh
// and the printer. The main program's wiring installs them once at start; a
// port left empty does the least that keeps the station running (see
// docs/programs/kivomail.md for the ones no window fills yet).
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

struct ProxyPorts {
    // The new-account dialog (mode 0); the saved account row, 0 when cancelled.
    std::function<int()> accountFormNew;
    // The mailbox window: loaded hidden at start, unloaded at the end.
    std::function<void()> mailboxWindowLoad;
    std::function<void()> mailboxWindowUnload;
    // Shows (1) or hides (0) the mailbox window; its handle, 0 for none.
    std::function<quint64(int value)> mailboxWindowShow;
    // The pet switcher changed the mail clients: the mailbox window takes
    // them in silently.
    std::function<void()> postPetEditRefresh;
    // Prints a text under a page title, through the print dialog.
    std::function<void(const QString& title, const QString& text)> mailPrinter;
};

void InstallProxyPorts(ProxyPorts ports);
const ProxyPorts& InstalledProxyPorts();

// The calls through the ports.
namespace ProxyCall {
// 0 (cancelled) while no dialog is installed.
int AccountFormNew();
void MailboxWindowLoad();
void MailboxWindowUnload();
// 0 while no window is installed.
quint64 MailboxWindowShow(int value);
void PostPetEditRefresh();
}  // namespace ProxyCall
