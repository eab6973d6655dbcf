#include "platform/my_file_data.h"

#include "platform/atomic_file.h"
#include "platform/file_sync.h"
#include "platform/native_path.h"
#include "platform/unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// A path cut short at a NUL would name another file.
bool usable(const QString& path) { return !NativePath(path).isEmpty(); }

// Takes an unfinished append back off the end of the file.
bool cutBack(int fd, off_t size) { return ::ftruncate(fd, size) == 0; }

// Reads count bytes at offset; fewer only where the file ends first.
qint64 readAt(int fd, char* buffer, qint64 offset, qint64 count) {
    qint64 done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, buffer + done, static_cast<size_t>(count - done), offset + done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return done > 0 ? done : -1;
        }
        if (n == 0) break;
        done += n;
    }
    return done;
}

// Opens a regular file for reading, -1 for anything else. A named pipe or a
// device would block the open or never end: the open does not wait, and what
// it opened is looked at before a byte is read.
int openRegular(const QString& path) {
    const int fd = ::open(NativePath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
    ::close(fd);
    return -1;
}

}  // namespace

bool ReadMyFileTail(const QString& path, QByteArray& bytes, qint64 offset, qint64 count) {
    bytes.clear();
    if (!usable(path) || offset < 0 || count < 0) return false;
    const UniqueFd fd(openRegular(path));
    if (fd.get() < 0) return false;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || offset >= st.st_size) return false;
    qint64 want = st.st_size - offset;
    if (count > 0) want = qMin(want, count);
    QByteArray buffer(want, Qt::Uninitialized);
    const qint64 got = readAt(fd.get(), buffer.data(), offset, want);
    if (got <= 0) return false;
    buffer.truncate(got);
    bytes = std::move(buffer);
    return true;
}

bool ReadMyFileUpTo(const QString& path, QByteArray& bytes, qint64 maxBytes) {
    bytes.clear();
    if (!usable(path) || maxBytes <= 0) return false;
    const UniqueFd fd(openRegular(path));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || st.st_size <= 0 || st.st_size > maxBytes) return false;
    QByteArray buffer(st.st_size, Qt::Uninitialized);
    const qint64 got = readAt(fd.get(), buffer.data(), 0, st.st_size);
    if (got <= 0) return false;
    buffer.truncate(got);
    bytes = std::move(buffer);
    return true;
}

WriteResult PutMyFileData(const QString& path, const char* buffer, qint64 count) {
    if (!usable(path) || count < 0 || (count > 0 && !buffer)) return WriteResult::Failed(EINVAL);
    return AtomicFile::write(path, QByteArrayView(buffer, count));
}

WriteResult AppendMyFileData(const QString& path, const char* buffer, qint64 count) {
    if (!usable(path) || count < 0 || (count > 0 && !buffer)) return WriteResult::Failed(EINVAL);
    // A row appended to an index names a file that must be on the disk first.
    FileSync::Settle();
    const UniqueFd fd(::open(NativePath(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
    if (fd.get() < 0) return WriteResult::Failed(errno);
    if (count == 0) return WriteResult();
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return WriteResult::Failed(errno);
    qint64 done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd.get(), buffer + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes nothing only happens when the disk is full.
            const int error = n < 0 ? errno : ENOSPC;
            // A part of a line left behind would join the next append's line.
            cutBack(fd.get(), st.st_size);
            return WriteResult::Failed(error);
        }
        done += n;
    }
    return WriteResult();
}
