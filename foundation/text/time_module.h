// Time-zone bias, the millisecond tick count and a file's time stamps. A copy
// that keeps its source's times takes them as it is written
// (BaseModule::MyFileCreateTimed), never by a later step.
#pragma once

#include <QDateTime>
#include <QString>

namespace TimeModule {

// The time zone's bias in minutes at the given moment (by default now): UTC =
// local time + bias (-540 in Japan).
int TimeZoneBiasGet(const QDateTime& at = QDateTime::currentDateTime());

// Milliseconds of a monotonic clock (since boot); 64-bit, so it never wraps.
qint64 TickCountGet();

// A file's creation, last access and last write times as file-time numbers
// (100 ns steps since 1601). Creation is the birth time where the file system
// keeps one, else the status-change time. -1 when read, else 0 (the outs are
// then unchanged).
int FileTimeGet(const QString& path, qint64& creation, qint64& access, qint64& write);

}  // namespace TimeModule
