// The name of the active dial-up connection. Linux has no dial-up
// networking of this kind: there is never one, and the name is "".
#pragma once

#include <QString>

namespace RASModule {

QString RasConnectNameGet();

}  // namespace RASModule
