/*
 * Looks at the slots of the station's programs to tell when they are up, and keeps a receive run
 * coming by repeating the request until the test's condition holds.
 */
#include "tests/support/station_waits.h"

#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"

namespace kivotest {

namespace {

constexpr int kRunAgainMs = 15000;

}  // namespace

bool EngineUp(int timeoutMs) {
    return EventWait::until([] { return KivoMapActiveChk(SlotSock) != 0; }, timeoutMs);
}

bool StationUp(int timeoutMs) {
    return EventWait::until([] { return KivoMapActiveChk(SlotMain) != 0 && KivoMapActiveChk(SlotSock) != 0; },
                            timeoutMs);
}

void AskForReceive() { QOR_Module::ChannelDataSet(SlotMailS, QStringLiteral("Command\tRECV"), SlotMain); }

bool ReceiveUntil(const std::function<bool()>& done, int timeoutMs) {
    // No request goes out in the first 15 s, so a test that wants a run at once calls
    // AskForReceive() before this.
    return EventWait::until([&] {
        if (EventWait::until(done, kRunAgainMs)) return true;
        AskForReceive();
        return false;
    }, timeoutMs);
}

}  // namespace kivotest
