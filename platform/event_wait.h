// Waits that keep the window thread alive: the station waits for an answer or
// a flag by pumping events until a condition holds or a deadline passes, so
// other handlers run nested inside the wait.
#pragma once

#include <functional>

namespace EventWait {

// Pumps events until done() is true or timeoutMs has passed (a negative
// timeout waits for ever). Returns done()'s last value. The thread sleeps
// until an event arrives or the deadline comes, and done() is asked again
// after each batch of events; a condition on outside state is also asked
// every 50 ms.
bool until(const std::function<bool()>& done, int timeoutMs);

// Pumps events for the given time.
void pumpFor(int milliseconds);

// Processes the pending events once.
void pumpOnce();

}  // namespace EventWait
