// The hidden temporary files the station writes beside a file before the
// file takes its name (AtomicFile, the no-replace copies, the key file, an
// archive's unpacked members): ".<name>.<program>-<pid>.<six letters>". A
// program killed while it writes one leaves it behind; the owner and the
// process in the name let that program's next run take away its own
// leftovers, and only those whose writer has ended.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace TempFiles {

// ".<name>.<program>-<pid>." for a temporary file beside the file name,
// which six letters complete (the name is shortened so that the whole stays
// within a file name's length).
QByteArray Stem(const QByteArray& fileName);

// Creates a fresh temporary file for target (a path, or a name in the
// folder dirFd; AT_FDCWD for a path) with O_EXCL and O_NOFOLLOW, open for
// writing with mode (before the umask); its path in tempPath. -1, with errno,
// on failure.
int Create(int dirFd, const QByteArray& target, mode_t mode, QByteArray& tempPath);

// Takes away this program's leftovers in folder: its temporary files whose
// process has ended (no process of that number runs this program). Never
// another program's, never one of this process, never one a running copy of
// this program may still be writing. The number taken away. (The mail box
// folders' leftovers are the main program's to sweep at its start: a
// composer's half-written mail is kept there as a draft.)
int RemoveLeftovers(const QString& folder);

}  // namespace TempFiles
