#include "foundation/ui/xlib_io_errors.h"

#include <QGuiApplication>

#include <X11/Xlibint.h>

namespace DisplayLoss {

namespace {

XlibLossMet lossMet = nullptr;

int onIoError(Display*) {
    if (lossMet) lossMet();
    return 0;
}

// Where the last request is taken to start once the buffer is let go: no
// request of this type follows on.
const xReq noRequest{};

// On a broken display the X library sends nothing, yet it still writes each
// request into its buffer before it would send it. Emptied, the buffer takes
// the next request and the one after: a routine under way when the loss is
// met, of the library or of one built on it (a window's title set, the
// cursor library loading the cursor of a window the pointer entered, each
// picture of the turning watch), goes on to its end asking for more, and
// the library wrote each request beyond a full buffer through a null
// pointer. The display's lock is held by the library here, or by the thread
// that met the loss.
void letRequestsGo(Display* display) {
    display->bufptr = display->buffer;
    display->last_req = const_cast<char*>(reinterpret_cast<const char*>(&noRequest));
}

// After the handler returns the X library would exit; returning here instead
// leaves the display marked broken, so its later calls fail at once. While
// Qt's own connection (xcb) held the display, the library's buffer took no
// request at all, and the call that met the loss wrote its request through a
// null pointer on the way back: the buffer is given room for one again (its
// least size; the library allocated at least that).
void onIoErrorExit(Display* display, void*) {
    letRequestsGo(display);
    if (display->bufmax < display->buffer + BUFSIZE) display->bufmax = display->buffer + BUFSIZE;
}

// Run after each request of the display's.
int afterRequest(Display* display) {
    LockDisplay(display);
    if (display->flags & XlibDisplayIOError) letRequestsGo(display);
    UnlockDisplay(display);
    return 0;
}

}  // namespace

bool CatchXlibIoErrors(XlibLossMet met) {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return false;
    lossMet = met;
    // The handler is the process's (Qt set its own, which exits); the exit
    // handler and the function run after each request are the display's.
    XSetIOErrorHandler(onIoError);
    XSetIOErrorExitHandler(display, onIoErrorExit, nullptr);
    XSetAfterFunction(display, afterRequest);
    return true;
}

}  // namespace DisplayLoss
