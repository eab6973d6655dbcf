// PostPet's windows, found by their captions: a mask picks the patterns
// (1 a pet's window, 2 and 4 the setup windows, 8 the main window).
#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

namespace EmuWindowsModule {

constexpr int kPetWindow = 1;
constexpr int kSetup1 = 2;
constexpr int kSetup2 = 4;
constexpr int kMainWindow = 8;

// A window found: its handle and its caption cut after the first "）".
struct FoundWindow {
    quint64 handle = 0;
    QString caption;
};

// The rows one window adds to the list (PostPetWindowTest): one per mask
// bit whose pattern its trimmed title (at most 127 characters) matches.
std::vector<FoundWindow> PostPetWindowTest(quint64 handle, const QString& title, bool visible, int mask);

// Every shown top-level window's rows, in the window system's order.
std::vector<FoundWindow> PostPetWindowsFind(int mask);

// The first found window that is a pet's window; null when none.
const FoundWindow* FirstPetWindow(const std::vector<FoundWindow>& found);

}  // namespace EmuWindowsModule
