#include "platform/held_folder.h"

#include "platform/native_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

HeldFolder::~HeldFolder() { release(); }

void HeldFolder::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
}

bool HeldFolder::refresh(const QString& path) {
    const QByteArray native = NativePath(path);
    struct stat now {};
    if (native.isEmpty() || ::stat(native.constData(), &now) != 0 || !S_ISDIR(now.st_mode)) {
        release();
        return false;
    }
    if (fd_ >= 0 && path == path_ && now.st_dev == device_ && now.st_ino == inode_) return true;
    release();
    fd_ = ::open(native.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat held {};
    // The folder opened must be the one just looked at.
    if (::fstat(fd_, &held) != 0 || held.st_dev != now.st_dev || held.st_ino != now.st_ino) {
        release();
        return false;
    }
    path_ = path;
    device_ = held.st_dev;
    inode_ = held.st_ino;
    return true;
}

bool HeldFolder::hasRegularFile(const QString& relative) const {
    if (fd_ < 0) return false;
    const QByteArray native = NativePath(relative);
    struct stat st {};
    return !native.isEmpty() && ::fstatat(fd_, native.constData(), &st, 0) == 0 && S_ISREG(st.st_mode);
}
