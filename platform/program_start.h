// What every program of the station does first in its main(), after its
// QCoreApplication exists, so that all of them run under the same conditions.
#pragma once

#include <sysexits.h>

namespace ProgramStart {

// Exit code of a program whose data folder is refused.
constexpr int kDataFolderRefused = EX_CONFIG;

// A write to a peer that has gone (a closed socket, a pipe) fails with EPIPE
// where the caller sees it, instead of SIGPIPE ending the whole program. The
// data folder is made when missing; false, with the reason on standard
// error, when it is refused (a link, another user's, open to others): the
// program then ends with kDataFolderRefused and touches nothing. A prepared
// start takes away the temporary files a killed run of this program left in
// the data and settings folders (TempFiles::RemoveLeftovers).
bool Prepare();

}  // namespace ProgramStart
