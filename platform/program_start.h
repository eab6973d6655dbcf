// What every program of the station does first in its main(), so that all of
// them run under the same conditions.
#pragma once

namespace ProgramStart {

// A write to a peer that has gone (a closed socket, a pipe) fails with EPIPE
// where the caller sees it, instead of SIGPIPE ending the whole program.
void Prepare();

}  // namespace ProgramStart
