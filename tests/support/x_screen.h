// The X server's side of a test display: what the server itself shows
// (its root window's pixels, so a window the program never painted comes out as it is, black),
// the top-level windows by title, and keys and clicks sent as a user's
// (XTest), which reach whatever window the window manager gave the focus.
#pragma once

#include "tests/support/station_waits.h"

#include <QImage>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>

#include <xcb/xcb.h>

#include <initializer_list>

namespace kivotest {

// What the X server shows on the screen (its root window's pixels): all of
// it, or the part one window covers (its inside, without the manager's
// frame); a null image when the server gave none. *why says what went
// wrong when given.
QImage XServerShot(const QString& display, quint64 window = 0, QString* why = nullptr);

// The X server's picture of a window of this program's display (DISPLAY),
// saved to file: what a shown window's test looks at.
bool SaveServerShot(quint64 window, const QString& file);

// Whether xwd (Debian x11-apps) is installed.
bool XwdInstalled();

// Saves a shot under its name into the folder KIVO_KEEP_SHOTS names, for a
// look by hand; nothing when it is not set.
void KeepShot(const QImage& image, const QString& name);

// The number of distinct colours on a grid of every second pixel: a window
// that was never painted has one.
int ShotColours(const QImage& image);

class XScreen {
public:
    explicit XScreen(const QString& display);
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool connected() const { return root_ != 0; }
    // The first viewable top-level window whose title holds `title` (with a
    // manager: its client window, not the frame); 0 when none. With
    // shownOnly false also a window that is not viewable (minimised).
    xcb_window_t find(const QString& title, bool shownOnly = true);
    // The process that owns the window (its _NET_WM_PID), 0 when unknown.
    qint64 processOf(xcb_window_t window);
    // Every viewable such window.
    QList<xcb_window_t> findAll(const QString& title);
    // The titles of the viewable top-level windows, for a failure message.
    QStringList titles();
    // The window's place on the screen; the whole screen.
    QRect place(xcb_window_t window);
    QRect whole();
    // The place of what holds the window on the screen: the manager's frame
    // once the window manager has taken it, else the window itself. The
    // server's answer, not what the program was last told.
    QRect frame(xcb_window_t window);
    // What the screen shows in the area, as the server holds it; null when
    // the screen is not 24-bit true colour.
    QImage pixels(const QRect& area);
    // Waits until the window is shown where it stays, as the server has it:
    // viewable, taken by the window manager when one runs (its WM_STATE
    // set), at the same place at two looks in a row and drawn there (more
    // than two colours). That place; an empty rectangle when it did not come.
    QRect shownPlace(xcb_window_t window, int timeoutMs = kRoadWaitMs);
    // The viewable top-level windows no window manager takes (menus and the
    // program's other pop-ups).
    QSet<xcb_window_t> popups();
    // Waits for a pop-up, not among those before, to be shown and drawn (a
    // menu opened by a key); 0 when none came.
    xcb_window_t waitForPopup(const QSet<xcb_window_t>& before, int timeoutMs = kRoadWaitMs);
    // Waits until what the screen shows of the area differs from before (a
    // menu's highlight moved); false when it did not.
    bool waitForChange(const QRect& area, const QImage& before, int timeoutMs = kRoadWaitMs);
    // What the screen shows of the window, the part on the screen only.
    QImage shownPart(xcb_window_t window);
    // Waits until a caret blinks in the window (two shots a moment apart
    // differ in a thin upright strip only): the field or editor that has the
    // focus takes keys. *caret: where it blinks on the screen.
    bool waitForCaret(xcb_window_t window, int timeoutMs = kRoadWaitMs, QRect* caret = nullptr);
    // Waits until the window shows more than a blinking caret changed since
    // before, a shownPart of it (typed text drawn). With an area: that part
    // of the screen, before its pixels.
    bool waitForTyped(xcb_window_t window, const QImage& before, int timeoutMs = kRoadWaitMs);
    bool waitForTyped(const QRect& area, const QImage& before, int timeoutMs = kRoadWaitMs);
    // Gives the window the focus, presses the key that opens one of its
    // menus (Alt+letter) and waits for the menu to be shown and drawn; the
    // menu, 0 when none came. Without a window: in the window that has the
    // focus.
    xcb_window_t openMenu(xcb_window_t window, quint32 keysym, std::initializer_list<quint32> modifiers);
    xcb_window_t openMenu(quint32 keysym, std::initializer_list<quint32> modifiers);
    // Presses a key in the open menu and waits for its effect: the menu
    // closed (an entry was taken) or drawn anew (the highlight moved).
    bool menuKey(xcb_window_t menu, quint32 keysym);
    // Presses a key in the menu opened from the window's menu bar that takes
    // the bar to a neighbouring entry of no menu of its own (Left, Right)
    // and waits until that entry is current: the menu closed and the bar
    // (between the window's top and the menu's) drawn anew. Only then does
    // a key pressed next reach the bar.
    bool menuBarKey(xcb_window_t menu, xcb_window_t window, quint32 keysym);
    // Asks the window manager to give the window the focus and waits until
    // it has it (asking again while a newly mapped window takes it).
    bool activate(xcb_window_t window, int timeoutMs = kRoadWaitMs);
    // Asks the window manager to minimise the window (ICCCM's iconic state)
    // and waits until it is no longer viewable.
    bool iconify(xcb_window_t window, int timeoutMs = kRoadWaitMs);
    // Whether the window (or a window inside it) has the keyboard focus now.
    bool hasFocus(xcb_window_t window);
    // Whether the window manager keeps the window in its always-on-top
    // layer (_NET_WM_STATE_ABOVE), as the window's state has it now.
    bool keptAbove(xcb_window_t window);
    // Whether the window manager stacks window above other, as its list of
    // clients from the bottom up (_NET_CLIENT_LIST_STACKING) has them now.
    bool stackedAbove(xcb_window_t window, xcb_window_t other);
    // A key pressed and released with the modifiers held (e.g. XK_Alt_L),
    // keysyms as X names them (XK_f); false when the keyboard has no key for one.
    bool key(quint32 keysym, std::initializer_list<quint32> modifiers = {});
    // A key pressed (down) or let go, held meanwhile: a modifier held
    // through a click (Shift and a button), until what it does is seen.
    bool hold(quint32 keysym, bool down);
    // Types the text as a user would, key by key (Shift where the keyboard
    // has a character on a shifted key); false at the first character the
    // keyboard has no key for.
    bool type(const QString& text);
    // The pointer moved to a point of the screen (out of the way: a pointer
    // resting over a window brings up its tool tips).
    void movePointer(QPoint to);
    // The pointer moved across the window, corner to corner in a few steps,
    // without waiting for the program: it has the entries and moves still
    // to handle, each part of the window a cursor of its own to set.
    void crossPointer(xcb_window_t window);
    // The left button clicked at a point of the screen.
    void click(QPoint at);

private:
    QList<xcb_window_t> matching(const QString& title, bool shownOnly, bool firstOnly);
    QString title(xcb_window_t window);
    bool viewable(xcb_window_t window);
    bool overrideRedirect(xcb_window_t window);
    xcb_atom_t atom(const char* name);
    bool hasProperty(xcb_window_t window, const char* name);
    // A client message about the window to the window manager (the root).
    bool askManager(xcb_window_t window, const char* message, quint32 first, quint32 second);
    xcb_keycode_t keycode(quint32 keysym, bool* shifted = nullptr);
    void fake(quint8 type, quint8 detail, QPoint at = {});

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
};

}  // namespace kivotest
