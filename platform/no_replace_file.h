// Copies and moves that never replace what is already at the target. Each
// returns 0 on success or the errno value of the failure (EEXIST when the
// target is there), so callers can tell a busy file from other failures.
#pragma once

#include <QString>

namespace NoReplaceFile {

// Copies the content of a regular file (a link to one counts) to a new file
// at to, keeping its permissions and modification time. The copy is built
// in a hidden temporary file beside the target and linked into place, so the
// target is either absent or complete.
[[nodiscard]] int copy(const QString& from, const QString& to);

// Moves a file or folder with renameat2(RENAME_NOREPLACE). A regular file
// that lies on another file system is copied as above and then removed; a
// folder across file systems fails with EXDEV.
[[nodiscard]] int move(const QString& from, const QString& to);

}  // namespace NoReplaceFile
