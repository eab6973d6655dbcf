// Window places: every window of every program opens where its last
// namesake was closed. Places are kept in twips (15 per pixel) under
// application "Ostrel", section = the window's name.
#pragma once

#include <QRect>
#include <QString>

#include <functional>

class QWidget;

namespace BaseModule {

// Places and sizes are stored in twips, at a fixed 15 to the pixel.
constexpr int kTwipsPerPixel = 15;

// What a window manager adds round a window (borders and title bar), in
// pixels, where a place must keep the whole window on the screen.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 40;

// The settings section of a window: its name, else its class name.
QString FormSectionName(const QWidget* form);

// Places a window that is being loaded. withSize 1 also restores width and
// height; cascadeNo n > 0 shifts the n-th extra window of a kind down and to
// the right (400 and 300 twips a step, 0 to 81).
void FormPlaceLoad(QWidget* form, int withSize, int cascadeNo);
// The same under another program's settings (application).
void FormPlaceLoadIn(const QString& application, QWidget* form, int withSize, int cascadeNo);

// Places a window the family asked for (a mail to read, a mail to write, a
// quick view): as FormPlaceLoad does where its place is stored; with none,
// beside the window that opened it (opener, its frame on the screen; when
// empty, the window active on the display). Either way the window lies
// wholly inside the work area, and a stored minimised state opens normal.
void FormPlaceLoadBeside(QWidget* form, int withSize, int cascadeNo, const QRect& opener = {});

// Where a window of that size (its frame included) goes beside the opener,
// inside the work area: to its right, else its left, else below, else
// above, the first side with room; without room, the side that covers the
// least of the opener; centred in the work area without an opener.
QPoint PlaceBeside(const QSize& frame, const QRect& opener, const QRect& work);
// The place moved as little as it takes for the window (its frame included)
// to lie inside the work area; its top and left edges win when it is larger.
QPoint PlaceInside(const QPoint& place, const QSize& frame, const QRect& work);

// Saves a window's state, and its place when the state is normal.
void FormPlaceSave(QWidget* form);
void FormPlaceSaveIn(const QString& application, QWidget* form);

// The desktop's work area (the screen without panels) in pixels. By default
// the available geometry of the window's screen; tests put in their own.
using WorkAreaSource = std::function<QRect(const QWidget*)>;
void SetWorkAreaSource(WorkAreaSource source);  // empty: back to the screen's
// The work area of the window's screen, as the source gives it.
QRect WorkArea(const QWidget* form);

}  // namespace BaseModule
