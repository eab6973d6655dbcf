// The pieces of a file copy on open descriptors, shared by the copies that
// must not replace a target and by the folder tree copy: a hidden temporary
// file beside the target, and the content with permissions and times.
#pragma once

#include <QByteArray>

namespace FdFileCopy {

// Creates a new, empty hidden file beside target (a path relative to dirFd,
// or absolute with AT_FDCWD), named as TempFiles names it, open for writing. Returns the
// descriptor and sets tempPath (same form as target); -1 with errno on failure.
int createTempBeside(int dirFd, const QByteArray& target, QByteArray& tempPath);

// Copies every byte of in to out, then gives out the permissions and the
// access and modification times of in, and syncs it. 0 or an errno value.
[[nodiscard]] int copyContent(int in, int out);

}  // namespace FdFileCopy
