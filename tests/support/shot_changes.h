// What the X server shows of a window as it changes: the shot once it holds
// still, and the pixels of a colour in it.
#pragma once

#include "platform/event_wait.h"
#include "tests/support/x_screen.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace kivotest {

// The window's shot once it passes `drawn` in two shots alike a moment
// apart; a null image when that did not come within the time.
inline QImage SettledShot(const QString& display, quint64 window, const std::function<bool(const QImage&)>& drawn,
                          int timeoutMs = 60000) {
    QImage last, now;
    const bool done = EventWait::until(
        [&] {
            EventWait::pumpFor(200);
            now = XServerShot(display, window);
            const bool still = !now.isNull() && now == last;
            last = now;
            return still && drawn(now);
        },
        timeoutMs);
    return done ? now : QImage();
}

// The shot with an area (in the shot's own coordinates) blacked out: what a
// menu drawn there left is not looked at.
inline QImage Without(QImage shot, const QRect& area) {
    for (int y = std::max(0, area.top()); y <= std::min(shot.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(shot.width() - 1, area.right()); ++x)
            shot.setPixel(x, y, 0xff000000u);
    return shot;
}

// How many pixels of the shot are near the colour.
inline int PixelsNear(const QImage& image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 24 && std::abs(c.green() - colour.green()) < 24 &&
                std::abs(c.blue() - colour.blue()) < 24)
                ++n;
        }
    return n;
}

}  // namespace kivotest
