// The waits of the road tests that start the station's real programs. On a
// loaded two-core machine with the sanitized build, KivoMail and KivoSock
// starting together, and a receive run, each take more than half a minute:
// every wait allows two minutes. What they poll is cheap to look at (slots,
// file names), never the contents of mails, so that a test waiting on a
// large mail does not keep a processor from the programs it waits for.
#pragma once

#include <functional>

namespace kivotest {

constexpr int kRoadWaitMs = 120000;

// KivoSock holds its slot (started by KivoMail, or by the test).
bool EngineUp(int timeoutMs = kRoadWaitMs);
// KivoMail and its KivoSock both hold their slots.
bool StationUp(int timeoutMs = kRoadWaitMs);

// Asks KivoMail for a receive run, as a companion's "RECV" command does.
void AskForReceive();
// Waits until done holds, asking for another run whenever 15 s pass without
// it: a request that comes while a run is still closing is ignored.
bool ReceiveUntil(const std::function<bool()>& done, int timeoutMs = kRoadWaitMs);

}  // namespace kivotest
