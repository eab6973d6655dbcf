// The paste target's reach into other programs on an X display, through
// xcb: the window tree in stacking order (the window manager's
// _NET_CLIENT_LIST_STACKING), bringing a window to the front, and Ctrl+V
// typed through XTest. Without an X display (offscreen, Wayland alone)
// nothing can be reached and available() is false.
#pragma once

#include <QtGlobal>

#include <memory>

class X11Paste {
public:
    // Connects to DISPLAY when it names one.
    X11Paste();
    ~X11Paste();
    X11Paste(const X11Paste&) = delete;
    X11Paste& operator=(const X11Paste&) = delete;

    // Connected, and the server has XTest.
    bool available() const;
    // The innermost visible window under the target window's square, 0 when none.
    quint64 windowUnder(quint64 target);
    // Asks the window manager to activate the top-level window that holds
    // window and waits (up to timeoutMs) until it is active; then gives the
    // window itself the keyboard focus when it is a child. False when it
    // did not become active.
    bool bringToFront(quint64 window, int timeoutMs = 2000);
    // Ctrl+V pressed and released; true once the server has handled the keys.
    bool sendCtrlV();

private:
    struct Connection;
    std::unique_ptr<Connection> conn_;
};
