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
    // The window's client area on the screen; nothing for a window that is gone.
    std::optional<QRect> clientRect(quint64 window);
    // The client area grown by the frame the window manager put round it.
    std::optional<QRect> frameRect(quint64 window);

private:
    struct Connection;
    std::unique_ptr<Connection> conn_;
};
