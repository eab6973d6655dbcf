/*
 * Opens a path just long enough to flush it, and keeps a process-wide set of folders whose flush
 * is put off. Owe adds to the set from any thread, and Settle empties it.
 */
#include "platform/file_sync.h"

#include <QFile>
#include <QMutex>
#include <QSet>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace FileSync {

namespace {

bool SyncPath(const QString& path, int flags, int (*sync)(int)) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = sync(fd) == 0;
    // A failed sync's errno is the caller's to tell.
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

QMutex& owedLock() {
    static QMutex lock;
    return lock;
}

// Written only under owedLock; read without it as a quick "nothing owed".
QSet<QString>& owedFolders() {
    static QSet<QString> folders;
    return folders;
}

std::atomic<bool>& anythingOwed() {
    static std::atomic<bool> owed{false};
    return owed;
}

}  // namespace

bool SyncFile(const QString& path) { return SyncPath(path, O_RDONLY, ::fsync); }

bool SyncFolder(const QString& folder) { return SyncPath(folder, O_RDONLY | O_DIRECTORY, ::fsync); }

bool SyncFileSystem(const QString& folder) { return SyncPath(folder, O_RDONLY | O_DIRECTORY, ::syncfs); }

void Owe(const QString& folder) {
    const QMutexLocker locker(&owedLock());
    // A set, so a run of many files in one folder costs one sync.
    owedFolders().insert(folder);
    anythingOwed() = true;
}

bool Settle() {
    if (!anythingOwed()) return true;
    QSet<QString> folders;
    {
        const QMutexLocker locker(&owedLock());
        // Taken out under the lock but synced after it is released, so Owe does not wait for the
        // disk. Clearing the flag under the same lock means a folder added later sets it again.
        folders.swap(owedFolders());
        anythingOwed() = false;
    }
    bool ok = true;
    // The sync stands first in the condition, so one failure does not skip the remaining folders.
    for (const QString& folder : folders) ok = SyncFileSystem(folder) && ok;
    return ok;
}

}  // namespace FileSync
