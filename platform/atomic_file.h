// Whole-file saves that never leave half a file: the bytes go to a temporary
// file in the same folder, which then replaces the old file by a rename.
#pragma once

#include "platform/write_result.h"

#include <QByteArrayView>
#include <QString>

#include <ctime>

namespace AtomicFile {

// Writes the bytes as the whole new content of path. On any failure (full
// disk, no permission) the old file is left as it was and the result is
// false, with the failed step's errno.
WriteResult write(const QString& path, QByteArrayView bytes);

// The same for a file only its owner may read: the new file is 0600 whatever
// the old one's mode was.
WriteResult writePrivate(const QString& path, QByteArrayView bytes);

// The same, the new file taking the given access and modification times
// (before it gets its name, so no reader sees it with other times).
WriteResult write(const QString& path, QByteArrayView bytes, const struct timespec (&times)[2]);

// Writes a new file under a name that must be free: the file gets its name,
// times and content at once, or not at all. Taken when a file of that name
// is there already (that file is left as it was).
// Later: the file is not waited for here; its folder is owed to
// FileSync::Settle, which the caller (or the next save) runs once for a
// whole run of files.
enum class Created { Yes, Taken, Failed };
enum class Sync { Now, Later };
[[nodiscard]] Created create(const QString& path, QByteArrayView bytes, const struct timespec (&times)[2], Sync sync = Sync::Now);

}  // namespace AtomicFile
