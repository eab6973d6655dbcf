// Other programs' top-level windows, as the window system lists them. Where
// an X display exists (DISPLAY) the list comes from it through xcb: the
// window manager's client list in stacking order, else the root window's
// children; elsewhere (offscreen, no display) there are no windows. Tests
// install a list of their own.
#pragma once

#include <QByteArray>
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

// When the window in use on the display (_NET_ACTIVE_WINDOW) is another
// window's modal dialog (_NET_WM_STATE_MODAL), asks the window manager to
// stack the window just below it (_NET_RESTACK_WINDOW): a window that comes
// forward by itself stays behind the dialog the family is answering. False,
// and nothing asked, when the window in use is no modal dialog, or without
// a display.
bool StackBelowModalInUse(quint64 handle);

// Marks the window as one the station keeps in the always-on-top layer
// (while it is in use), or takes the mark away; sent on the given
// connection to the display (an xcb_connection_t, the program's own) when
// there is one. False without a display.
bool MarkInFront(quint64 handle, bool inFront, void* connection = nullptr);

// Asks the window manager to raise the window to the top of its layer
// (_NET_RESTACK_WINDOW), then raises again, bottom first, every shown
// window of the always-on-top layer that keeps itself there (none marked
// by MarkInFront, none of the program named by its WM_CLASS): they stay in
// front of it, in their order. Sent on the given connection (an
// xcb_connection_t, the program's own) when there is one, so the manager
// hears it after all the program asked before, such as the window's layer.
// False without a display.
bool RaiseUnderKeptOnTop(quint64 handle, const QByteArray& passedOver, void* connection = nullptr);

// Asks the window manager to raise again the window that has the X
// server's focus when it is none of own (the program's top-level windows):
// alone, as the manager raised it when it was chosen, or, when it stands in
// the always-on-top layer by the station's rule (MarkInFront), under the
// windows that keep themselves on top, as RaiseUnderKeptOnTop places it.
// A program whose request to place its own window may have reached the
// manager after the family chose another window sends it once it hears that
// the focus left: the manager takes it after that request. Sent on the
// given connection (an xcb_connection_t, the program's own) when there is
// one. False when nothing was asked (no display, the focus on none or on one
// of own).
bool RaiseChosenElsewhere(const std::vector<quint64>& own, const QByteArray& passedOver, void* connection = nullptr);

// Whether a window of those RaiseUnderKeptOnTop raises again over the
// window stands below it (the manager raised the window over them, as it
// does a window clicked). False without a display.
bool KeptOnTopBelow(quint64 handle, const QByteArray& passedOver, void* connection = nullptr);

// Whether the X event (an xcb_generic_event_t the program received on the
// connection, an xcb_connection_t) says that the window manager restacked
// the windows (_NET_CLIENT_LIST_STACKING changed).
bool IsRestack(const void* event, void* connection);

// Whether the X server's keyboard focus is on one of the windows; asked on
// the given connection (an xcb_connection_t) when there is one. False
// without a display.
bool FocusIsOn(const std::vector<quint64>& windows, void* connection = nullptr);

}  // namespace X11Windows
