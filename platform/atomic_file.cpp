#include "platform/atomic_file.h"

#include "platform/file_sync.h"
#include "platform/temp_files.h"
#include "platform/unique_fd.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace AtomicFile {
namespace {

// Every byte must reach the file: a short write (a full disk, a size limit)
// is a failure, never a shorter file. 0 or the errno of the failure.
int writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A write that takes nothing only happens when the disk is full.
        if (n == 0) return ENOSPC;
        data += n;
        size -= n;
    }
    return 0;
}

// The errno of a call that just failed.
int failedCall() { return errno != 0 ? errno : EIO; }

// Creates the temporary file beside the target (TempFiles: hidden, named for
// this program and process). The kernel applies the process's umask to a
// new file, so nothing here has to read or change it.
int createTemporary(const QString& folder, const QString& name, QByteArray& temp, mode_t mode) {
    return TempFiles::Create(AT_FDCWD, QFile::encodeName(folder + u'/' + name), mode, temp);
}

// The rename is only lasting once the folder's entry is on disk too. The new
// content is in place whatever this gives, so a failure here is no failure
// of the write.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

constexpr int kKeepMode = -1;

WriteResult writeStamped(const QString& path, QByteArrayView bytes, const struct timespec* times, int mode = kKeepMode) {
    if (path.isEmpty() || path.contains(QChar(0))) return WriteResult::Failed(EINVAL);
    // What this file names (an index its mails) is on the disk before it.
    FileSync::Settle();
    const QByteArray target = QFile::encodeName(path);
    // A file that is replaced keeps its mode; a new one has the umask's. A
    // private file never has another mode, not even before its content.
    struct stat old {};
    const bool replaces = ::stat(target.constData(), &old) == 0;
    if (replaces && S_ISDIR(old.st_mode)) return WriteResult::Failed(EISDIR);
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    QByteArray temp;
    const int fd = createTemporary(folder, info.fileName(), temp, mode != kKeepMode ? mode_t(mode) : 0666);
    if (fd < 0) return WriteResult::Failed(failedCall());

    // Each step runs only while all before it went well; the first failure's errno stays.
    int error = 0;
    const auto step = [&error](bool done) {
        if (error == 0 && !done) error = failedCall();
    };
    step(mode != kKeepMode ? ::fchmod(fd, mode_t(mode)) == 0 : !replaces || ::fchmod(fd, old.st_mode & 07777) == 0);
    if (error == 0) error = writeAll(fd, bytes.data(), bytes.size());
    if (error == 0 && times) step(::futimens(fd, times) == 0);
    if (error == 0) step(::fsync(fd) == 0);
    step(::close(fd) == 0);
    if (error == 0) step(::rename(temp.constData(), target.constData()) == 0);
    if (error != 0) {
        ::unlink(temp.constData());
        return WriteResult::Failed(error);
    }
    syncFolder(folder);
    return WriteResult();
}

// A file without a name (O_TMPFILE) is named by a hard link: the link fails
// when the name is taken, so creating and checking are one step. -1 where
// the file system has no such files.
int createUnnamed(int folder) { return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); }

bool nameUnnamed(int fd, int folder, const char* name) {
    // Newer kernels link the descriptor itself for the process that opened
    // it; older ones want the way through /proc.
    if (::linkat(fd, "", folder, name, AT_EMPTY_PATH) == 0) return true;
    if (errno != EPERM && errno != ENOENT && errno != EINVAL) return false;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), folder, name, AT_SYMLINK_FOLLOW) == 0;
}

}  // namespace

// The file system names every file at once: check, then write.
Created createChecked(const QString& path, QByteArrayView bytes, const struct timespec (&times)[2]) {
    struct stat old {};
    if (::stat(QFile::encodeName(path).constData(), &old) == 0) return Created::Taken;
    return writeStamped(path, bytes, times) ? Created::Yes : Created::Failed;
}

Created create(const QString& path, QByteArrayView bytes, const struct timespec (&times)[2], Sync sync) {
    if (path.isEmpty() || path.contains(QChar(0))) return Created::Failed;
    const QFileInfo info(path);
    const UniqueFd folder(::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return Created::Failed;
    Created outcome = Created::Failed;
    {
        const UniqueFd fd(createUnnamed(folder.get()));
        if (fd.get() < 0) return createChecked(path, bytes, times);
        if (writeAll(fd.get(), bytes.data(), bytes.size()) != 0 || ::futimens(fd.get(), times) != 0 ||
            (sync == Sync::Now && ::fsync(fd.get()) != 0))
            return Created::Failed;
        if (nameUnnamed(fd.get(), folder.get(), QFile::encodeName(info.fileName()).constData()))
            outcome = Created::Yes;
        else if (errno == EEXIST)
            return Created::Taken;
    }
    // No link through /proc: the file written is dropped with its descriptor.
    if (outcome != Created::Yes) return createChecked(path, bytes, times);
    // The new name is only lasting once the folder's entry is on disk too.
    if (sync == Sync::Now)
        ::fsync(folder.get());
    else
        FileSync::Owe(info.absolutePath());
    return Created::Yes;
}

WriteResult write(const QString& path, QByteArrayView bytes) { return writeStamped(path, bytes, nullptr); }

WriteResult writePrivate(const QString& path, QByteArrayView bytes) { return writeStamped(path, bytes, nullptr, 0600); }

WriteResult write(const QString& path, QByteArrayView bytes, const struct timespec (&times)[2]) {
    return writeStamped(path, bytes, times);
}

}  // namespace AtomicFile
