#include "platform/file_sync.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace FileSync {

namespace {

bool SyncPath(const QString& path, int flags, int (*sync)(int)) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = sync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

bool SyncFile(const QString& path) { return SyncPath(path, O_RDONLY, ::fsync); }

bool SyncFolder(const QString& folder) { return SyncPath(folder, O_RDONLY | O_DIRECTORY, ::fsync); }

bool SyncFileSystem(const QString& folder) { return SyncPath(folder, O_RDONLY | O_DIRECTORY, ::syncfs); }

}  // namespace FileSync
