// Gives the session kinds of the protocol their dialogues. The engine program
// calls it once before it starts.
#pragma once

namespace EngineSessions {

void RegisterAll();

}  // namespace EngineSessions
