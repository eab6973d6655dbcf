// The main program's clock of the day. Everything that ages mail or counts
// minutes reads the time here, so tests run days of work in seconds with a
// clock of their own; the program uses the real one.
#pragma once

#include <QDateTime>

#include <functional>

namespace ProxyClock {

// Now, local time.
QDateTime Now();
// Now as "yyyy/MM/dd hh:mm:ss", the form ages are compared in.
QString NowText();
// A clock of the caller's (an empty one brings the real clock back).
void SetSource(std::function<QDateTime()> source);

}  // namespace ProxyClock
