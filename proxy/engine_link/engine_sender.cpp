/*
 * Offers two ways to the engine's slot: through the companion launcher, with no result, or
 * straight onto the channel, with its success handed back.
 */
#include "proxy/engine_link/engine_sender.h"

#include "foundation/channel/qor_module.h"
#include "foundation/channel/sock_protocol.h"
#include "maillib/companions/companion_launcher.h"

namespace EngineSender {

void SendStartingEngine(const QString& line) { Companions::TaskDataSend(SockProtocol::kEngineSlot, line); }

bool SendDirect(const QString& line) {
    return QOR_Module::ChannelDataSet(SlotMain, line, SockProtocol::kEngineSlot);
}

}  // namespace EngineSender
