/*
 * Defines the shared run state and resets every slot to SlotStateNone.
 */
#include "proxy/core/main_state.h"

namespace MainState {

qint16 PreviousRunState = 0;
qint16 PopUpShownBox = 0;

void ClearSlotStates() {
    for (qint16& s : Companions::SlotStates) s = SlotStateNone;
}

}  // namespace MainState
