// Flushes to the disk what a mail store step wrote, so that a step reported
// as done survives a crash or a power cut.
#pragma once

#include <QString>

namespace FileSync {

// The file's bytes; false, with errno set, when it cannot be opened or flushed.
bool SyncFile(const QString& path);
// The names in a folder (a file moved or created in it).
bool SyncFolder(const QString& folder);
// Everything written to the file system that holds the folder: one wait for
// the disk after a run of many files.
bool SyncFileSystem(const QString& folder);

// A file was named in folder without waiting for the disk (a run of many
// new files): the run owes one sync of that folder's file system.
void Owe(const QString& folder);
// Syncs the file systems of every folder owed since the last settling, once
// each; true when nothing was owed or every sync succeeded. Whole-file saves
// and appends settle first, so that no index names a file not yet on disk.
bool Settle();

}  // namespace FileSync
