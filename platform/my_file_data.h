// Whole-file byte input and output: the support library's file calls. The
// reads return non-zero on success, 0 on failure; the writes their
// WriteResult (false with the errno of a failure). None throws.
#pragma once

#include "platform/write_result.h"

#include <QString>

// Reads the bytes from the 0-based offset to the end, at most count of them
// (count 0: no limit), of a regular file in one opening. False, with bytes
// empty, when the file is missing, not a regular file, empty, or the offset
// is at or beyond its end.
bool ReadMyFileTail(const QString& path, QByteArray& bytes, qint64 offset, qint64 count);

// Reads the whole of a regular file no larger than maxBytes, its size looked
// at before a byte is read. False, with bytes empty, when the file is
// missing, not a regular file, empty or larger.
bool ReadMyFileUpTo(const QString& path, QByteArray& bytes, qint64 maxBytes);

// Writes count bytes as the whole new content of path. The bytes go through a
// temporary file and a rename, so a failed write leaves the old file intact.
WriteResult PutMyFileData(const QString& path, const char* buffer, qint64 count);

// Appends count bytes to path, creating the file when it is missing.
WriteResult AppendMyFileData(const QString& path, const char* buffer, qint64 count);
