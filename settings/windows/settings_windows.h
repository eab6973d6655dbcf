// What the main program knows of the settings windows: whether the
// HTML-conversion preferences and the chart window are loaded, whether the
// pet settings and the server port dialogs are open. Each window sets its
// flag to -1 at load and back to 0 at unload and leaves a closer; the
// shut-down closes the loaded ones.
#pragma once

#include <QtGlobal>

#include <functional>

namespace SettingsWindows {

extern qint16 FormPrefLoaded;
extern qint16 ChartFormLoaded;
extern qint16 PetSetFormOpen;
extern qint16 ServerSetFormOpen;

// Every flag 0, as at start-up.
void ClearFlags();

// The closers the two windows leave while they are loaded.
void SetFormPrefCloser(std::function<void()> close);
void SetChartFormCloser(std::function<void()> close);

// The desktop-pet settings dialog's opener, which the station installs; the
// pet's own settings request opens the dialog through it.
void SetPetSetOpener(std::function<void()> open);
void PetSetFormStart();

// Closes the HTML-conversion preferences and the chart window where their
// flag says they are loaded.
void UnloadLoaded();

}  // namespace SettingsWindows
