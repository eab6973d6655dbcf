// File time stamps in the Windows file-time form: 100-nanosecond steps since
// 1601-01-01 UTC, as a 64-bit number.
#pragma once

#include <QString>

#include <ctime>

namespace FileTimes {

// The file-time number of a POSIX time and back.
qint64 FromTimespec(const struct timespec& ts);
struct timespec ToTimespec(qint64 fileTime);

struct Stamps {
    qint64 creation = 0;
    qint64 access = 0;
    qint64 write = 0;
};

// Reads a regular file's stamps. Linux keeps a birth time only on some file
// systems: without it the creation stamp is the status-change time. False
// when the file cannot be opened for reading or is a folder.
bool Read(const QString& path, Stamps& out);

}  // namespace FileTimes
