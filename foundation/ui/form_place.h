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

// The settings section of a window: its name, else its class name.
QString FormSectionName(const QWidget* form);

// Places a window that is being loaded. withSize 1 also restores width and
// height; cascadeNo n > 0 shifts the n-th extra window of a kind down and to
// the right (400 and 300 twips a step, 0 to 81).
void FormPlaceLoad(QWidget* form, int withSize, int cascadeNo);
// The same under another program's settings (application).
void FormPlaceLoadIn(const QString& application, QWidget* form, int withSize, int cascadeNo);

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
