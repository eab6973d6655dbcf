/*
 * Holds the one installed setter, null until then, and registers a test of whether it is set.
 */
#include "foundation/tables/row_icon_hook.h"

#include "foundation/hook_registry.h"

namespace {
RowIconSetter g_setter = nullptr;
[[maybe_unused]] const bool rowIconHooks = HookRegistry::Add("InstallRowIconSetter", [] { return g_setter != nullptr; });
}

void InstallRowIconSetter(RowIconSetter setter) { g_setter = setter; }

RowIconSetter InstalledRowIconSetter() { return g_setter; }
