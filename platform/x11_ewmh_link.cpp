/*
 * Connects to the X display, finds the root window of its default screen and loads the EWMH atoms;
 * the destructor releases them before the connection.
 */
#include "platform/x11_ewmh_link.h"

#include <QtGlobal>

X11EwmhLink::~X11EwmhLink() {
    if (ewmhReady) xcb_ewmh_connection_wipe(&ewmh);
    if (c) xcb_disconnect(c);
}

bool X11EwmhLink::open() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
    c = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(c)) return false;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Walks to the screen xcb_connect chose: number 1 takes one step.
    for (int i = 0; i < screen && screens.rem; ++i) xcb_screen_next(&screens);
    if (!screens.rem) return false;
    root = screens.data->root;
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(c, &ewmh);
    ewmhReady = cookies && xcb_ewmh_init_atoms_replies(&ewmh, cookies, nullptr);
    return true;
}
