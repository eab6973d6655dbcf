#include "foundation/ui/xlib_io_errors.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

namespace DisplayLoss {

namespace {

XlibLossMet lossMet = nullptr;

int onIoError(Display*) {
    if (lossMet) lossMet();
    return 0;
}

// After the handler returns the X library would exit; returning here instead
// leaves the display marked broken, so its later calls fail at once.
void onIoErrorExit(Display*, void*) {}

}  // namespace

bool CatchXlibIoErrors(XlibLossMet met) {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return false;
    lossMet = met;
    // The handler is the process's (Qt set its own, which exits); the exit
    // handler is the display's.
    XSetIOErrorHandler(onIoError);
    XSetIOErrorExitHandler(display, onIoErrorExit, nullptr);
    return true;
}

}  // namespace DisplayLoss
