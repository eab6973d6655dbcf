// The new-mail notice: whenever 受信, 迷惑 or 送信 may have changed, the
// counts and pictures are brought up to date and, when a box grew, the tray
// blinks, a sound or a beep plays, and the pop-up notifier, the desktop pet
// and the speech reader are told.
#pragma once

#include <QString>
#include <QtGlobal>

namespace NewMailNotice {

// The notice's state of one run.
struct NoticeState {
    // The counts the last announcing call saw (quiet calls leave them).
    int lastRecvCount = 0;
    int lastSpamCount = 0;
    int lastSendCount = 0;
    // Which of the two tray pictures shows while the icon blinks.
    qint16 blinkPhase = 0;
};
NoticeState& State();
// Start-up: the last counts become the boxes' counts now.
void NoticeCountsTake();

// sendSide 1 for 送信, 0 for the receive side; quiet -1 announces nothing
// and leaves the last counts (the start-up's call).
void NewMailNotify(int sendSide, int quiet);
// Stops the blinking (interval 0 when it runs).
void FlashTimerStop();
// The blink timer's tick: the tray alternates between its two pictures.
void FlashTimerTick();
// -1 when a 受信 row has never been read, else 0.
int UnreadMailChk();

// The rows of a box's table; 0 when it is not loaded.
int BoxRowCount(int box);

}  // namespace NewMailNotice
