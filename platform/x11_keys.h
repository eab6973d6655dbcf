// Keys typed on the X display as the keyboard would type them (XTest): they
// go to whatever window holds the focus. What a hand-over to another
// program's window types into it. Without a display or without XTest
// nothing is typed.
#pragma once

#include <QList>
#include <QtGlobal>

namespace X11Keys {

// One key (an X keysym: XK_Tab, XK_End, or a lower-case letter's code) with
// the modifiers held while it is pressed.
struct Stroke {
    quint32 keysym = 0;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool operator==(const Stroke&) const = default;
};

inline constexpr quint32 kTab = 0xff09;
inline constexpr quint32 kEnd = 0xff57;

// Presses and releases each stroke in turn; true once the X server has taken
// them all. False without a display, without XTest, or for a key the
// keyboard has none for (nothing of it is typed then).
bool Type(const QList<Stroke>& strokes);

}  // namespace X11Keys
