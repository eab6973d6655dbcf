// Where the message board's window opens: its place kept in section
// "ieobject", applied only where it lies on the desktop's work area, and
// never smaller than 200 by 150 pixels.
#pragma once

#include <QRect>

namespace BoardPlace {

// The saved place over the window's current one; work is the desktop's
// work area.
QRect BoardPlaceLoad(const QRect& work, const QRect& current);
// Saves the place unless the window lies off the screen (minimized).
void BoardPlaceSave(const QRect& work, const QRect& place);

}  // namespace BoardPlace
