/*
 * Answers the connection-name query with a constant null QString, without any lookup.
 */
#include "foundation/settings/ras_module.h"

namespace RASModule {

QString RasConnectNameGet() { return QString(); }

}  // namespace RASModule
