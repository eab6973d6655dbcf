#include "platform/atomic_file.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace AtomicFile {
namespace {

// Every byte must reach the file: a short write (a full disk, a size limit)
// is a failure, never a shorter file.
bool writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

// The new file keeps the old one's mode; a new file gets 0666 less the umask.
mode_t modeFor(const QByteArray& target) {
    struct stat st {};
    if (::stat(target.constData(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool write(const QString& path, QByteArrayView bytes) {
    if (path.isEmpty() || path.contains(QChar(0))) return false;
    const QByteArray target = QFile::encodeName(path);
    const QFileInfo info(path);
    if (info.isDir()) return false;
    QByteArray temp = QFile::encodeName(info.absolutePath() + QLatin1String("/.") + info.fileName())
                      + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;

    bool ok = writeAll(fd, bytes.data(), bytes.size());
    ok = ok && ::fchmod(fd, modeFor(target)) == 0;
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.constData(), target.constData()) == 0;
    if (!ok) ::unlink(temp.constData());
    return ok;
}

}  // namespace AtomicFile
