/*
 * Both calls end in renameNoReplace, which answers a taken name with EEXIST. copy fills a
 * temporary file beside the target and then renames it into place; move renames the source
 * directly and, when that gives EXDEV for a regular file, goes through copy and unlinks the source
 * afterwards.
 */
#include "platform/no_replace_file.h"

#include "platform/fd_file_copy.h"
#include "platform/native_path.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace NoReplaceFile {

namespace {

// Puts an existing entry under a new name unless that name is taken. File
// systems without RENAME_NOREPLACE fall back to link + unlink (files) or a
// check before the rename (folders).
int renameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // These two can mean that the flag is not supported; any other error, such as EEXIST or EXDEV,
    // is the answer itself.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    struct stat st {};
    if (::lstat(from.constData(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) {
        // link fails with EEXIST when the name is taken, so check and creation are one step.
        if (::link(from.constData(), to.constData()) != 0) return errno;
        ::unlink(from.constData());
        return 0;
    }
    struct stat target {};
    if (::lstat(to.constData(), &target) == 0) return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

}  // namespace

int copy(const QString& from, const QString& to) {
    const QByteArray source = NativePath(from);
    const QByteArray target = NativePath(to);
    if (source.isEmpty() || target.isEmpty()) return EINVAL;
    struct stat st {};
    // Spares copying the content for a name already taken; renameNoReplace looks again at the end,
    // as the target may appear meanwhile.
    if (::lstat(target.constData(), &st) == 0) return EEXIST;
    const int in = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return EINVAL;
    }
    QByteArray temp;
    const int out = FdFileCopy::createTempBeside(AT_FDCWD, target, temp);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = FdFileCopy::copyContent(in, out);
    ::close(in);
    // close can report a write error held back until now, so it counts, but an earlier error is
    // kept.
    if (::close(out) != 0 && !error) error = errno;
    if (!error) error = renameNoReplace(temp, target);
    if (error) ::unlink(temp.constData());
    return error;
}

int move(const QString& from, const QString& to) {
    const QByteArray source = NativePath(from);
    if (source.isEmpty() || NativePath(to).isEmpty()) return EINVAL;
    const int error = renameNoReplace(source, NativePath(to));
    if (error != EXDEV) return error;
    struct stat st {};
    if (::lstat(source.constData(), &st) != 0) return errno;
    if (!S_ISREG(st.st_mode)) return EXDEV;
    if (const int copied = copy(from, to)) return copied;
    if (::unlink(source.constData()) != 0) {
        // The source stays, so the move did not happen: take the copy back.
        const int removeError = errno;
        ::unlink(NativePath(to).constData());
        return removeError;
    }
    return 0;
}

}  // namespace NoReplaceFile
