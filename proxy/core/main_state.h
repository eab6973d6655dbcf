// Process-wide state of the main program that several of its parts read.
#pragma once

#include "foundation/channel/channel_words.h"

#include <QtGlobal>

namespace MainState {

// -1 from the start of the main window's load until left-over companions
// were told to quit; then 0.
extern qint16 StartupPhase;
// 1 once any path has begun to end the program.
extern qint16 EndingFlag;
// "Program状態" as found at start: 1 when the last run did not end cleanly.
extern qint16 PreviousRunState;
// The main program's view of each slot (SlotState values).
extern qint16 SlotStates[kChannelSlotCount];
// The box whose list the pop-up notifier shows.
extern qint16 PopUpShownBox;

void ClearSlotStates();

}  // namespace MainState
