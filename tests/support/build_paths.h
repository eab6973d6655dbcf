// Places in the build that the running test program belongs to, found from
// the program's own place (tests/ or bench/ in the build folder) rather than
// written in at compile time: the sanitized build links the normal build's
// test files and must start its own, sanitized, programs.
#pragma once

#include <QString>

namespace kivotest {

// The staged station programs: "<build>/station/".
QString StationFolder();
// The companions' stand-ins: "<build>/tests/stand_ins/".
QString StandInFolder();
// A helper program of the tests: "<build>/tests/<name>".
QString TestProgram(const QString& name);

}  // namespace kivotest
