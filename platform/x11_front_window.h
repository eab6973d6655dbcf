// The window in front on the X display and where windows stand, through one
// xcb connection kept open (asked every few hundred milliseconds): the
// window manager's _NET_ACTIVE_WINDOW, a window's place on the screen and
// its frame (_NET_FRAME_EXTENTS). Without a display nothing is in front and
// no window has a place.
#pragma once

#include <QPoint>
#include <QRect>
#include <QtGlobal>

#include <memory>
#include <optional>

class X11FrontWindow {
public:
    // Connects to DISPLAY when it names one.
    X11FrontWindow();
    ~X11FrontWindow();
    X11FrontWindow(const X11FrontWindow&) = delete;
    X11FrontWindow& operator=(const X11FrontWindow&) = delete;

    bool connected() const;
    // The active window, 0 when none or without a display.
    quint64 active();
    // The active window as the display answered the previous call, and the
    // question asked again for the next one: a caller that asks on a timer
    // does not wait for the display's round trip (the first call waits).
    quint64 activeAsLastAnswered();
    // Where a window stands: its client area on the screen, and the client
    // area grown by the frame the window manager put round it.
    struct Place {
        QRect client;
        QRect frame;
    };
    // The window's place, its questions asked together: one wait for the
    // display. Nothing for a window that is gone.
    std::optional<Place> place(quint64 window);
    // The window's place as the display answered the previous call for that
    // window, and the questions asked again for the next one: a caller that
    // asks on a timer does not wait for the display's round trip (the first
    // call for a window waits).
    std::optional<Place> placeAsLastAnswered(quint64 window);
    std::optional<QRect> frameRect(quint64 window);

private:
    struct Connection;
    std::unique_ptr<Connection> conn_;
};
