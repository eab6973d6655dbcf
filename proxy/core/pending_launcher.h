// The companion launcher's acknowledged send as the main program uses it:
// starts the program of a slot when it does not run, waits for its
// "Active", logs the line and sends it in pieces of at most 512 characters,
// waiting up to 1000 ms for the "Ack" of each. This single function stands
// for ProxyModule::TaskDataSend of the shared launcher until the main
// program links that one.
#pragma once

#include <QString>

namespace PendingLauncher {

// True when the program of the slot runs, starting it when needed.
bool TaskActiveChkAndStart(int slot);
void TaskDataSend(int slot, const QString& text);

}  // namespace PendingLauncher
