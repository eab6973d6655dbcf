// A program whose X display goes away (the family member logs out, the X
// server ends) ends as at its own end. Qt ends such a program with exit()
// from the middle of its event handling: the static objects and the
// thread-local ones go while the windows and forms still live, and a form's
// late save runs through objects already destroyed, or nothing is saved at
// all. Watched, the loss starts the program's own end right where Qt notices
// it (its warning, on the main thread, before its exit): the display's events
// are taken out of the event loop, so the loops the end runs work without the
// display, and once the end is done the process leaves at once, without
// returning into the frames below, which wait for a display that is gone.
#pragma once

#include <functional>

namespace DisplayLoss {

// The status a program ends with when its display went, as Qt's own.
constexpr int kExitCode = 1;

// Starts the program's end; true when the program now ends by itself (it
// quits its event loops when done), false when there is nothing to wait for.
using End = std::function<bool()>;

// After the QApplication, on the main thread. Without an end the program
// leaves as soon as the loss is noticed.
void Watch(End end);

// How long the end may take before the process leaves all the same.
constexpr int kEndLimitMs = 60000;

}  // namespace DisplayLoss
