/*
 * Holds one replaceable time source for the whole program; while it is empty, the system clock
 * answers.
 */
#include "foundation/text/station_clock.h"

namespace StationClock {

namespace {
std::function<QDateTime()> source;
}

QDateTime Now() { return source ? source() : QDateTime::currentDateTime(); }

bool IsReal() { return !source; }

void SourceSet(std::function<QDateTime()> s) { source = std::move(s); }

}  // namespace StationClock
