// Whole-file input and output of the station's data files. Text read here is
// CP932 on disk; every write replaces the file as a whole or not at all.
#pragma once

#include "platform/atomic_file.h"

#include <QByteArray>
#include <QString>

namespace BaseModule {

// Reads the whole file as text (CP932). False, text untouched, when the file
// is missing, hidden or empty.
int MyFileRead(const QString& path, QString& text);

// Reads the whole file as bytes; false, bytes untouched, as above.
int MyFileRead(const QString& path, QByteArray& bytes);

// Reads the bytes from the 0-based offset from to the offset to inclusive
// (to 0: up to the end). A range that ends beyond the file gives the bytes
// that are there; a range starting at or beyond the end gives false and an
// empty array.
int MyFileReadRange(const QString& path, QByteArray& bytes, qint64 from, qint64 to);

// Replaces the file's content with the first length bytes (0: all of them).
// error, when given, gets why a write failed (an errno, for WriteCause) and
// 0 when it did not.
[[nodiscard]] int MyFileWrite(const QString& path, const QByteArray& bytes, qint64 length = 0, int* error = nullptr);

// Writes the whole file as MyFileWrite does, the file keeping the given
// access and write times (file-time units) from the moment it has its name.
[[nodiscard]] int MyFileWriteTimed(const QString& path, const QByteArray& bytes, qint64 access, qint64 write);

// Writes a new file with the given times as MyFileWriteTimed does, but only
// under a name no file has: false, and nothing written, when the name is
// taken or the write fails. With AtomicFile::Sync::Later the disk is not
// waited for here (the caller settles a whole run at its end).
[[nodiscard]] int MyFileCreateTimed(const QString& path, const QByteArray& bytes, qint64 access, qint64 write,
                      AtomicFile::Sync sync = AtomicFile::Sync::Now);

// Appends the first length bytes (0: all of them), creating a missing file;
// error as MyFileWrite gives it.
[[nodiscard]] int MyFileAppend(const QString& path, const QByteArray& bytes, qint64 length = 0, int* error = nullptr);

}  // namespace BaseModule
