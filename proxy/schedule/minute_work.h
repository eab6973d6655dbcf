// The main window's interval timer and its delay timer. The interval timer
// ticks every 10 seconds: an automatic send that is due goes at the next
// tick, and every 6th tick does the minute work (hour chime, the move of
// read mail, the countdown to the next automatic check). The delay timer
// runs the jobs other parts defer to it.
#pragma once

#include <QtGlobal>

namespace ProxyModule {

// 0 nothing pending; 1-4 an automatic send is due (send starts so far + 1);
// 5 and above given up.
extern qint16 SendSoonCounter;
extern qint32 IntervalTickCount;
// The hour at the last minute work.
extern qint16 LastHour;
// The 受信 row the read-mail move looks at next.
extern qint16 ReadMoveRow;

// Work deferred to the delay timer.
enum DelayJob : qint32 {
    kDelayRecvUsers = 1,  // the 受信 rows get their users
    kDelaySendUsers = 2,  // the same for 送信
    kDelayEnd = 4,        // the program ends
};
extern qint32 DelayJobBits;

// Start-up: counters cleared, the hour of now remembered.
void MinuteWorkReset();
// A finished mail entered 送信: the countdown takes "ＳＭＴＰ送信モード".
void SendSoonCounterSet();
// Sets a job bit and enables the delay timer.
void DelayJobSet(qint32 job);

void IntervalTimerTick();
void DelayTimerTick();

}  // namespace ProxyModule
