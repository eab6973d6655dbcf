// The time of day that every timed job of the station reads (the minute
// work, the check schedule, the age of mail, the read stamps). The program
// reads the real clock; tests put in a clock of their own and run days of
// work in seconds.
#pragma once

#include <QDateTime>

#include <functional>

namespace StationClock {

// The present local time.
QDateTime Now();
// No clock of a test's own stands in for the real one.
bool IsReal();
// Another clock; an empty one brings the real clock back.
void SourceSet(std::function<QDateTime()> source);

}  // namespace StationClock
