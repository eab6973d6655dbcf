// Where the station lies: the folder its programs were started from, or the
// folder that KIVO_PROGRAM_FOLDER names (tests, and installs whose binary
// folder is read-only). Below the foundation so that the channel layer names
// its station by the same folder the program folder is built on.
#pragma once

#include <QString>

namespace StationPath {

// The folder of the running executable, absolute, without a trailing "/".
QString binaryFolder();

// The override when set, else binaryFolder(); absolute, without a trailing
// "/". Read anew on every call.
QString stationFolder();

}  // namespace StationPath
