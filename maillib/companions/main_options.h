// The main program's run state and the options of its own that the launcher,
// the record senders and the row helpers read. The main program sets them at
// start-up (and its settings dialogs when they change); any other program
// keeps the defaults.
#pragma once

#include "foundation/channel/channel_words.h"

#include <QString>
#include <QtGlobal>

namespace ProxyModule {

// -1 from the start of the main form's load until companions left from an
// earlier run were told to quit; then 0.
extern qint16 StartupPhase;
// 1 once the program has begun to end.
extern qint16 EndingFlag;
// The main program's SlotState of every slot.
extern qint16 SlotStates[kChannelSlotCount];
// The main program's window: searches for other windows start there (0: none).
extern quint64 MainWindowHandle;

}  // namespace ProxyModule

namespace MainOptions {

// "DTALK使用": speak through the speech reader.
extern int DTalkUse;
// "標準アカウント名": id of the standard account ("0001").
extern QString StandardAcountId;
// "圧縮処理": first character the packing mode, the number after it the days ("130").
extern QString PackRule;
// The visible-column text of the mailbox window's mail lists ("1111").
extern QString MailListVisibility;

// The first character of PackRule as a number, and the days after it.
int PackMode();
int PackDays();

}  // namespace MainOptions
