/*
 * Keeps the program's one set of ports and passes the store's calls through it. Each StoreCall
 * function looks at its port at the moment of the call, so ports installed later work from the
 * next call on.
 */
#include "store/ports.h"

#include "foundation/hook_registry.h"

namespace {

StorePorts& Ports() {
    // Built at first use, so it is ready even for code that runs during static initialisation.
    static StorePorts ports;
    return ports;
}

// Exists for the registration done while it is initialised. The checks read the ports when they
// are called, not now, so they see what is installed later.
[[maybe_unused]] const bool portsHooks[] = {
    HookRegistry::Add("StorePorts::window", [] { return Ports().window != nullptr; }),
    HookRegistry::Add("StorePorts::sound", [] { return Ports().sound != nullptr; }),
    HookRegistry::Add("StorePorts::progressStart", [] { return bool(Ports().progressStart); }),
    HookRegistry::Add("StorePorts::progressStep", [] { return bool(Ports().progressStep); }),
    HookRegistry::Add("StorePorts::progressEnd", [] { return bool(Ports().progressEnd); }),
    HookRegistry::Add("StorePorts::newMailNotify", [] { return bool(Ports().newMailNotify); }),
    HookRegistry::Add("StorePorts::mailBoxCountSet", [] { return bool(Ports().mailBoxCountSet); }),
    HookRegistry::Add("StorePorts::mailchkFormShow", [] { return bool(Ports().mailchkFormShow); }),
    HookRegistry::Add("StorePorts::mailListSave", [] { return bool(Ports().mailListSave); }),
};

}  // namespace

// Replaces the whole set: a port left empty in the new one is empty afterwards, even if it was
// filled before.
void InstallStorePorts(StorePorts ports) { Ports() = std::move(ports); }
const StorePorts& InstalledStorePorts() { return Ports(); }

namespace StoreCall {

void ProgressStart(const QString& total, const QString& caption) {
    if (Ports().progressStart) Ports().progressStart(total, caption);
}
void ProgressStep(const QString& text) {
    if (Ports().progressStep) Ports().progressStep(text);
}
void ProgressEnd() {
    if (Ports().progressEnd) Ports().progressEnd();
}
void NewMailNotify(int side) {
    if (Ports().newMailNotify) Ports().newMailNotify(side);
}
void MailBoxCountSet(int box) {
    if (Ports().mailBoxCountSet) Ports().mailBoxCountSet(box);
}
void MailListSave(int refresh) {
    if (Ports().mailListSave) Ports().mailListSave(refresh);
}

}  // namespace StoreCall
