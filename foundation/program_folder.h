// The program folder: the folder of the running program, ending in "/". Every
// data path of the station is built on it.
#pragma once

#include <QString>

// KIVO_PROGRAM_FOLDER overrides the folder of the executable (tests, and
// installs whose binary folder is read-only). Read anew on every call.
QString ProgramFolder();

// The folder of the running executable itself, ending in "/", whatever the
// override says: where the station's programs lie side by side.
QString BinaryFolder();
