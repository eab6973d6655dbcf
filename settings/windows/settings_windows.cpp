/*
 * Keeps the settings windows' open flags and the callbacks through which other code closes two of
 * them or opens the pet settings. UnloadLoaded() calls a closer only where its flag says loaded,
 * then clears that flag.
 */
#include "settings/windows/settings_windows.h"

#include "foundation/hook_registry.h"

namespace SettingsWindows {

qint16 FormPrefLoaded = 0;
qint16 ChartFormLoaded = 0;
qint16 PetSetFormOpen = 0;
qint16 ServerSetFormOpen = 0;

namespace {

std::function<void()> g_closeFormPref;
std::function<void()> g_closeChartForm;
std::function<void()> g_openPetSet;

// Registered during static initialisation; the lambda looks at g_openPetSet when asked, so an
// opener installed later is seen.
[[maybe_unused]] const bool petSetHook =
    HookRegistry::Add("SettingsWindows::petSetOpener", [] { return bool(g_openPetSet); });

void closeIfLoaded(qint16& loaded, const std::function<void()>& close) {
    // Only -1 counts as loaded. The flag ends at 0 even when no closer was left.
    if (loaded == -1 && close) close();
    loaded = 0;
}

}  // namespace

void ClearFlags() {
    FormPrefLoaded = 0;
    ChartFormLoaded = 0;
    PetSetFormOpen = 0;
    ServerSetFormOpen = 0;
}

void SetFormPrefCloser(std::function<void()> close) { g_closeFormPref = std::move(close); }
void SetChartFormCloser(std::function<void()> close) { g_closeChartForm = std::move(close); }

void SetPetSetOpener(std::function<void()> open) { g_openPetSet = std::move(open); }

void PetSetFormStart() {
    if (g_openPetSet) g_openPetSet();
}

void UnloadLoaded() {
    closeIfLoaded(FormPrefLoaded, g_closeFormPref);
    closeIfLoaded(ChartFormLoaded, g_closeChartForm);
}

}  // namespace SettingsWindows
