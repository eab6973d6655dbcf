// Other programs' top-level windows, as the window system lists them. Where
// an X display exists (DISPLAY) the list comes from it through xcb: the
// window manager's client list in stacking order, else the root window's
// children; elsewhere (offscreen, no display) there are no windows. Tests
// install a list of their own.
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

namespace X11Windows {

struct TopWindow {
    quint64 handle = 0;
    quint64 owner = 0;  // the window it is transient for, 0 when none
    QString title;
    bool visible = false;
};

struct WindowList {
    // Topmost first.
    std::vector<TopWindow> windows;
    // Whether the given handle names a window at all (one that is not in the
    // list, such as a hidden one, still counts).
    std::function<bool(quint64)> exists;
};

// The present list; an empty one without a display.
WindowList ListWindows();

// Replaces the source of ListWindows (nullopt: the display again).
void SetWindowSource(std::optional<std::function<WindowList()>> source);

// Asks the window manager (EWMH client messages to the root window) to bring
// the window to the front, or to close it as its close button would. False
// without a display or for no handle; the manager decides what happens.
bool ActivateWindow(quint64 handle);
bool CloseWindow(quint64 handle);

}  // namespace X11Windows
