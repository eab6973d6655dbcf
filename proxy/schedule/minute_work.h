// The main window's interval timer and its delay timer. The interval timer
// ticks every 10 seconds: an automatic send that is due goes at the next
// tick, and every 6th tick does the minute work (hour chime, the move of
// read mail, the countdown to the next automatic check). The delay timer
// runs the jobs other parts defer to it.
#pragma once

#include <QtGlobal>

namespace CheckSchedule {

// Work deferred to the delay timer.
enum DelayJob : qint32 {
    kDelayRecvUsers = 1,  // the 受信 rows get their users
    kDelaySendUsers = 2,  // the same for 送信
    kDelayEnd = 4,        // the program ends
};

// The timers' counters of one run.
struct MinuteWorkState {
    // 0 nothing pending; 1-4 an automatic send is due (send starts so far +
    // 1); 5 and above given up.
    qint16 sendSoonCounter = 0;
    qint32 intervalTickCount = 0;
    // The hour at the last minute work.
    qint16 lastHour = 0;
    // The 受信 row the read-mail move looks at next.
    qint16 readMoveRow = 0;
    // The DelayJob bits not yet done.
    qint32 delayJobBits = 0;
};
MinuteWorkState& MinuteWork();

// Start-up: counters cleared, the hour of now remembered.
void MinuteWorkReset();
// A finished mail entered 送信: the countdown takes "ＳＭＴＰ送信モード".
void SendSoonCounterSet();
// Sets a job bit and enables the delay timer.
void DelayJobSet(qint32 job);

void IntervalTimerTick();
void DelayTimerTick();

}  // namespace CheckSchedule
