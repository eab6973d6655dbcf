// How the main program's lines reach the socket engine (slot 3).
#pragma once

#include <QString>

namespace EngineSender {

// A command that may have to start the engine first (the launcher's
// acknowledged send).
void SendStartingEngine(const QString& line);

// Sends at once from slot 0 without starting anything or waiting.
bool SendDirect(const QString& line);

}  // namespace EngineSender
