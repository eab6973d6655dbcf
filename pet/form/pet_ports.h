// What the pet's rules ask of the screen, the channel and the clock: the
// program fills it with the windows, X11 and the channel; tests with fakes.
#pragma once

#include "pet/motion/motion_file.h"

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

// Left, top, right, bottom in screen pixels (right and bottom exclusive).
struct PetRect {
    qint32 left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const PetRect&) const = default;
    qint32 width() const { return right - left; }
    qint32 height() const { return bottom - top; }
};

// Where a window stands: its rectangle with the window manager's frame, and
// its client area's top-left corner.
struct PetWindowPlace {
    PetRect frame;
    QPoint clientOrigin;
};

// A colour as red, green, blue.
struct PetColor {
    int red = 0, green = 0, blue = 0;
    bool operator==(const PetColor&) const = default;
};

// The drawing record of one draw of the pet (ImgUpDate): the frame's cell in
// the strip, its mask's cell, the place on the screen and how much is to be
// drawn anew.
struct PetDraw {
    int stripX = 0, stripY = 0, maskX = 0, maskY = 0;
    int frame = 0;
    PetRect place;
    int mode = 0;   // 0, 1 or 2
    bool full = false;
};

// The balloon as the view draws it (geometry in the balloon's own
// coordinates but for the window rectangle).
struct PetBalloon {
    QStringList lines;
    int textWidth = 0, textHeight = 0;
    int boxOffset = 0, tailHeight = 0, boxRight = 0, boxBottom = 0;
    QPoint tail[3];
    PetRect window;
    bool below = false;
    PetColor fill, text;
    int menuMode = 0;
    int preselected = 0;
    // The first text line's top and the height of a line.
    int y0 = 10;
    int lineHeight = 0;
};

struct PetPorts {
    // Uniform in [0, 1); reseed from the clock.
    std::function<double()> random;
    std::function<void()> randomize;
    // The desktop's rectangle and the work area the pet walks in.
    std::function<PetRect()> desktopRect;
    std::function<QPoint()> cursorPos;
    // The window in front (0: none, the desktop); the pet's own window.
    std::function<quint64()> activeWindow;
    std::function<quint64()> petWindowHandle;
    // Where a window stands as the display last told it (at most a tick
    // old; a window not asked of before waits for the display): its
    // rectangle with its frame and its client area's top-left corner.
    // Nothing for a window that is gone.
    std::function<std::optional<PetWindowPlace>(quint64)> windowPlace;

    // The pet window.
    std::function<QPoint()> petWindowPos;
    std::function<void(const PetRect&)> petWindowPlace;
    std::function<void()> petWindowShow;
    std::function<void(bool)> petWindowEnable;
    // The frame strip from a file's bitmaps, each cell w × h.
    std::function<void(const QByteArray& bytes, const MotionFile::Scan&, int cellW, int cellH)> stripPaint;
    // Draws the record's frame into the pet window at the record's place.
    std::function<void(const PetDraw&)> ImgUpDate;
    // The user drags the pet window (returns when let go).
    std::function<void()> systemDrag;

    // The balloon: text metrics in its font, show, unload.
    std::function<QSize(const QString& text)> textSize;
    std::function<int(const QString& line)> lineWidth;
    std::function<void(const PetBalloon&)> balloonShow;
    std::function<void()> balloonUnload;

    std::function<void()> beep;
    // Tells the family what the pet cannot do and returns once it was read:
    // true when the main program ordered the end meanwhile.
    std::function<bool(const QString& text)> notice;
    // A line to the main program; the end's "Quit" with the slot let go.
    std::function<void(const QString&)> sendToMain;
    std::function<void()> AnnounceQuit;
    // The timers' states changed (the program arms its timers again).
    std::function<void()> timersChanged;
    // One pump of window events inside a tick.
    std::function<void()> pumpEvents;
    // The program ends (the event loop may stop).
    std::function<void()> finished;
    std::function<void(const QString&)> log;
};
