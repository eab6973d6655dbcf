// Flushes to the disk what a mail store step wrote, so that a step reported
// as done survives a crash or a power cut.
#pragma once

#include <QString>

namespace FileSync {

// The file's bytes; false when it cannot be opened or flushed.
bool SyncFile(const QString& path);
// The names in a folder (a file moved or created in it).
bool SyncFolder(const QString& folder);

}  // namespace FileSync
