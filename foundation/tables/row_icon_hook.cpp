#include "foundation/tables/row_icon_hook.h"

namespace {
RowIconSetter g_setter = nullptr;
}

void InstallRowIconSetter(RowIconSetter setter) { g_setter = setter; }

RowIconSetter InstalledRowIconSetter() { return g_setter; }
