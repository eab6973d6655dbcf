// The check schedule: manual or automatic checks, automatic ones perhaps
// only in the flat-rate night hours; the decision whether automatic work may
// run now, the texts that show the schedule's state and the start of the
// interval timer. The minute work (minute_work.h) counts down and starts the
// checks.
#pragma once

#include <QString>
#include <QTime>

namespace CheckSchedule {

// The interval timer's steady tick; six of them make the minute work.
constexpr int kIntervalTickMs = 10000;

// The interval in force and the minutes counted since the last check.
extern qint16 CheckIntervalMinutes;
extern qint16 CheckMinuteCount;

// Inside the flat-rate hours: from 23:01 up to and including 07:59.
bool FlatRateHours(const QTime& time);

// -1 when automatic work may run now, else 0. With show non-zero it also
// sets the state texts (receive button, mailbox status) and the caption.
int IntervalDecide(const QString& mode, int show);

// Starts or restarts the schedule. With waitFirst non-zero the first
// automatic check waits a full interval, else it comes at the first minute.
void IntervalTimerSet(const QString& mode, int minutes, int waitFirst);

}  // namespace CheckSchedule
