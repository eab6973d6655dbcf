// A program with windows that finds no display still runs, on the offscreen
// platform. Nobody sees a window there, so nobody could answer a message
// box: each one says its text on standard error and takes its default answer
// at once.
#pragma once

namespace NoDisplay {

// Before the QApplication: when no display is named (DISPLAY,
// WAYLAND_DISPLAY and QT_QPA_PLATFORM all unset) chooses the offscreen
// platform and says so on standard error.
void ChoosePlatform(const char* program);

// After the QApplication: message boxes answer themselves from now on when
// the platform shows nothing (offscreen, minimal). Gives whether it does.
bool Apply();

// Whether message boxes answer themselves; tests switch it.
bool Active();
void SetActive(bool active);

}  // namespace NoDisplay
