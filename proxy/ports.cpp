/*
 * Keeps one process-wide set of callbacks, which the wiring replaces as a whole, and forwards the
 * ProxyCall functions to it. Each forwarder tests its slot first, so an empty one yields 0 or does
 * nothing; the printer slot has no forwarder here and is reached through InstalledProxyPorts.
 */
#include "proxy/ports.h"

#include "foundation/hook_registry.h"

namespace {

// Built on first use, so a registration below that runs during static initialisation cannot meet
// an unconstructed set.
ProxyPorts& Ports() {
    static ProxyPorts ports;
    return ports;
}

[[maybe_unused]] const bool portsHooks[] = {
    HookRegistry::Add("ProxyPorts::accountFormNew", [] { return bool(Ports().accountFormNew); }),
    HookRegistry::Add("ProxyPorts::mailboxWindowLoad", [] { return bool(Ports().mailboxWindowLoad); }),
    HookRegistry::Add("ProxyPorts::mailboxWindowUnload", [] { return bool(Ports().mailboxWindowUnload); }),
    HookRegistry::Add("ProxyPorts::mailboxWindowShow", [] { return bool(Ports().mailboxWindowShow); }),
    HookRegistry::Add("ProxyPorts::postPetEditRefresh", [] { return bool(Ports().postPetEditRefresh); }),
    HookRegistry::Add("ProxyPorts::mailPrinter", [] { return bool(Ports().mailPrinter); }),
};

}  // namespace

// Replaces, never merges: a slot left empty in the argument is empty afterwards, whatever it held
// before.
void InstallProxyPorts(ProxyPorts ports) { Ports() = std::move(ports); }
const ProxyPorts& InstalledProxyPorts() { return Ports(); }

namespace ProxyCall {

int AccountFormNew() { return Ports().accountFormNew ? Ports().accountFormNew() : 0; }
void MailboxWindowLoad() {
    if (Ports().mailboxWindowLoad) Ports().mailboxWindowLoad();
}
void MailboxWindowUnload() {
    if (Ports().mailboxWindowUnload) Ports().mailboxWindowUnload();
}
quint64 MailboxWindowShow(int value) {
    return Ports().mailboxWindowShow ? Ports().mailboxWindowShow(value) : 0;
}
void PostPetEditRefresh() {
    if (Ports().postPetEditRefresh) Ports().postPetEditRefresh();
}

}  // namespace ProxyCall
