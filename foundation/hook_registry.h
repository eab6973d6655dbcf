// Every hook a lower layer offers a higher one (a port, an installed window,
// a call the main program fills in) registers here with a test of whether it
// is installed, beside the hook's own definition. The main program's wiring
// is checked against this list: a hook still at its default after the wiring
// must be a stand-in the main program's notes name (docs/programs/kivomail.md).
#pragma once

#include <QStringList>

namespace HookRegistry {

using InstalledTest = bool (*)();

// Registers a hook by its name; true, so a file can register at load:
//   const bool registered = HookRegistry::Add("StorePorts::window", [] { ... });
bool Add(const char* name, InstalledTest installed);

// The names of the registered hooks, and of those not installed now; sorted.
QStringList All();
QStringList AtDefault();

}  // namespace HookRegistry
