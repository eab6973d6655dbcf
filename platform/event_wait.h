// Waits that keep the window thread alive: the system waits for an answer or a
// flag by pumping events until a condition holds or a deadline passes, so
// other handlers run nested inside the wait.
#pragma once

#include <functional>

namespace EventWait {

// Pumps events until done() is true or timeoutMs has passed (a negative
// timeout waits for ever). Returns done()'s last value.
bool until(const std::function<bool()>& done, int timeoutMs);

// Pumps events for the given time.
void pumpFor(int milliseconds);

// Processes the pending events once (the system's DoEvents).
void pumpOnce();

}  // namespace EventWait
