// Time-zone bias, the millisecond tick count and file time stamps.
#pragma once

#include <QString>

namespace TimeModule {

// The present time zone's bias in minutes: UTC = local time + bias (-540 in
// Japan).
int TimeZoneBiasGet();

// Milliseconds of a monotonic clock (since boot); 64-bit, so it never wraps.
qint64 TickCountGet();

// A file's creation, last access and last write times as file-time numbers
// (100 ns steps since 1601). Creation is the birth time where the file system
// keeps one, else the status-change time. -1 when read, else 0 (the outs are
// then unchanged).
int FileTimeGet(const QString& path, qint64& creation, qint64& access, qint64& write);

// Sets a file's access and write times; Linux cannot set a creation time, so
// creation is not applied. -1 when set, else 0.
int FileTimeSet(const QString& path, qint64 creation, qint64 access, qint64 write);

}  // namespace TimeModule
