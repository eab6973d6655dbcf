// The X library (Xlib, which Qt's X platform uses beside xcb) ends the whole
// process with exit(1) when a call of it meets a broken connection: its I/O
// error handler prints "XIO: fatal IO error" and exits, from whichever thread
// and in the middle of whatever the program was doing. Caught, the error is
// handed to the program instead and the call that met it simply fails.
#pragma once

namespace DisplayLoss {

// Called on the thread whose X library call met the broken connection; when
// it returns, that call returns failed and the process goes on.
using XlibLossMet = void (*)();

// For the application's X display (Qt's own connection); false when the
// program runs without one (another platform, as the offscreen one of tests).
bool CatchXlibIoErrors(XlibLossMet met);

}  // namespace DisplayLoss
