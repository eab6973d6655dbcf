#include "proxy/core/main_state.h"

namespace MainState {

qint16 StartupPhase = 0;
qint16 EndingFlag = 0;
qint16 PreviousRunState = 0;
qint16 SlotStates[kChannelSlotCount] = {};
qint16 PopUpShownBox = 0;

void ClearSlotStates() {
    for (qint16& s : SlotStates) s = SlotStateNone;
}

}  // namespace MainState
