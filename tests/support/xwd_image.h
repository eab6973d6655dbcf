// Screens taken from the X server itself: xwd's dump of a window or the root
// read into a picture (TrueColor, 24 or 32 bits per pixel).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QProcessEnvironment>
#include <QString>

namespace kivotest {

// A null image for a dump of another form (a colour map, another depth).
QImage XwdImage(const QByteArray& dump);
// xwd on the display of env: the whole root window (window manager frames
// included); a null image when xwd failed.
QImage XwdRootShot(const QProcessEnvironment& env);

}  // namespace kivotest
