// Process-wide state of the main program that several of its parts read. The
// start-up phase, the ending flag and the slot states are the launcher's
// (MainRun and Companions in maillib/companions/main_options.h), so its sends see what
// the channel intake sets.
#pragma once

#include "maillib/companions/main_options.h"

#include <QtGlobal>

namespace MainState {

// "Program状態" as found at start: 1 when the last run did not end cleanly.
extern qint16 PreviousRunState;
// The box whose list the pop-up notifier shows.
extern qint16 PopUpShownBox;

void ClearSlotStates();

}  // namespace MainState
