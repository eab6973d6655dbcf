// Whole-file saves that never leave half a file: the bytes go to a temporary
// file in the same folder, which then replaces the old file by a rename.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace AtomicFile {

// Writes the bytes as the whole new content of path. On any failure (full
// disk, no permission) the old file is left as it was and false is returned.
bool write(const QString& path, QByteArrayView bytes);

}  // namespace AtomicFile
