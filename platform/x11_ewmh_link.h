// One xcb connection to the X display DISPLAY names, with the window
// manager's EWMH atoms and the screen's root window; closed with the object.
// The programs that look at other programs' windows keep one open.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

struct X11EwmhLink {
    xcb_connection_t* c = nullptr;
    xcb_ewmh_connection_t ewmh{};
    bool ewmhReady = false;
    int screen = 0;
    xcb_window_t root = 0;

    X11EwmhLink() = default;
    X11EwmhLink(const X11EwmhLink&) = delete;
    X11EwmhLink& operator=(const X11EwmhLink&) = delete;
    ~X11EwmhLink();

    // Connects; false without a display or when the display cannot be
    // reached. The atoms may still be missing (ewmhReady) on a connection.
    bool open();
};
