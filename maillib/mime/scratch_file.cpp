/*
 * Writes one display file through a descriptor that is opened on demand and held until the object
 * goes. A file made by create is already open when write comes and is not opened again;
 * dropUnwritten takes such a file away only while written_ is unset.
 */
#include "maillib/mime/scratch_file.h"

#include "foundation/files/base_paths.h"
#include "maillib/line_end_cuts.h"
#include "platform/native_path.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace MailEasyOutModule {

namespace {

// A long text goes in pieces that each take a moment.
constexpr qsizetype kWritePieceBytes = MsgString::kBodyPieceBytes;

}  // namespace

ScratchFile::~ScratchFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool ScratchFile::write(QByteArrayView bytes, bool replace, bool keepOld, QString& error) {
    bool done = fd_ >= 0 || open(keepOld && !replace);
    // A first replace finds the file just truncated or newly made. Later ones cut it and go back
    // to 0, since ftruncate leaves the offset and the next write would start after a gap of zeros.
    if (done && replace && written_) done = ::ftruncate(fd_, 0) == 0 && ::lseek(fd_, 0, SEEK_SET) == 0;
    for (qsizetype at = 0; done && at < bytes.size();) {
        if (at > 0 && cancelled_ && cancelled_()) return false;
        const qsizetype piece = qMin(bytes.size() - at, kWritePieceBytes);
        const ssize_t n = ::write(fd_, bytes.data() + at, static_cast<size_t>(piece));
        if (n < 0 && errno == EINTR) continue;
        done = n > 0;
        at += qMax<ssize_t>(n, 0);
    }
    // Set after a failed write too, as some bytes may have gone in that a later replace must cut.
    written_ = true;
    if (!done) error = path_ + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    return done;
}

bool ScratchFile::create() {
    made_ = openWith(O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC);
    return made_;
}

void ScratchFile::dropUnwritten() {
    if (!made_ || written_) return;
    ::close(fd_);
    fd_ = -1;
    made_ = false;
    QFile::remove(path_);
}

bool ScratchFile::open(bool append) { return openWith(O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC)); }

bool ScratchFile::openWith(int flags) {
    const QByteArray native = NativePath(path_);
    fd_ = ::open(native.constData(), flags, 0666);
    // Only a missing folder earns a second try.
    if (fd_ < 0 && errno == ENOENT && QDir().mkpath(BaseModule::PathFolderGet(path_)))
        fd_ = ::open(native.constData(), flags, 0666);
    return fd_ >= 0;
}

}  // namespace MailEasyOutModule
