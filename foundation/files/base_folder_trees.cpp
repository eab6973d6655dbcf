// Whole folder trees, walked through open descriptors with lstat: a link is
// an entry like a file (removed or copied as a link), never a way into
// another tree, and a folder seen twice (a bind mount loop) is not entered
// again.
#include "foundation/files/base_files.h"

#include "foundation/files/base_paths.h"
#include "foundation/files/data_folder_guard.h"
#include "foundation/truth.h"
#include "platform/dir_entries.h"
#include "platform/fd_file_copy.h"
#include "platform/native_path.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace BaseModule {

namespace {

using Visited = std::set<std::pair<dev_t, ino_t>>;

bool firstVisit(int fd, Visited& visited) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    return visited.insert({st.st_dev, st.st_ino}).second;
}

// A folder we must empty has to be writable and searchable by us, which is
// what clearing its attributes amounts to here.
void makeOwnerWritable(int parentFd, const DirEntries::Entry& e) {
    if ((e.mode & S_IRWXU) != S_IRWXU) ::fchmodat(parentFd, e.name.constData(), (e.mode & 07777) | S_IRWXU, 0);
}

void emptyFolder(int fd, Visited& visited) {
    if (!firstVisit(fd, visited)) return;
    for (const DirEntries::Entry& e : DirEntries::list(fd)) {
        if (S_ISDIR(e.mode)) {
            makeOwnerWritable(fd, e);
            const int child = DirEntries::openFolder(fd, e.name.constData());
            if (child < 0) continue;
            emptyFolder(child, visited);
            ::close(child);
            ::unlinkat(fd, e.name.constData(), AT_REMOVEDIR);
        } else {
            ::unlinkat(fd, e.name.constData(), 0);
        }
    }
}

// The errno of a call that just failed.
int failedCall() { return errno != 0 ? errno : EIO; }

// Puts a fresh copy of one entry under its name in the target folder, through
// a hidden temporary name so that a half copy never stands there. 0, or the
// errno of the step that failed.
int copyEntry(int sourceFd, int targetFd, const DirEntries::Entry& e) {
    QByteArray temp;
    if (S_ISREG(e.mode)) {
        const int in = ::openat(sourceFd, e.name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (in < 0) return failedCall();
        const int out = FdFileCopy::createTempBeside(targetFd, e.name, temp);
        if (out < 0) {
            const int error = failedCall();
            ::close(in);
            return error;
        }
        int error = FdFileCopy::copyContent(in, out);
        ::close(in);
        if (::close(out) != 0 && error == 0) error = failedCall();
        if (error == 0 && ::renameat(targetFd, temp.constData(), targetFd, e.name.constData()) != 0)
            error = failedCall();
        if (error != 0) ::unlinkat(targetFd, temp.constData(), 0);
        return error;
    }
    if (S_ISLNK(e.mode)) {
        QByteArray link(4096, '\0');
        const ssize_t length = ::readlinkat(sourceFd, e.name.constData(), link.data(), size_t(link.size()));
        if (length < 0) return failedCall();
        if (length >= link.size()) return ENAMETOOLONG;
        link.truncate(length);
        const int out = FdFileCopy::createTempBeside(targetFd, e.name, temp);
        if (out < 0) return failedCall();
        ::close(out);
        ::unlinkat(targetFd, temp.constData(), 0);
        if (::symlinkat(link.constData(), targetFd, temp.constData()) != 0) return failedCall();
        if (::renameat(targetFd, temp.constData(), targetFd, e.name.constData()) != 0) {
            const int error = failedCall();
            ::unlinkat(targetFd, temp.constData(), 0);
            return error;
        }
    }
    return 0;
}

// Copies what it can; error keeps the first failure's errno.
void copyFolder(int sourceFd, int targetFd, Visited& visited, int& error) {
    if (!firstVisit(sourceFd, visited)) return;
    const auto note = [&error](int failed) {
        if (error == 0) error = failed;
    };
    for (const DirEntries::Entry& e : DirEntries::list(sourceFd)) {
        if (!S_ISDIR(e.mode)) {
            note(copyEntry(sourceFd, targetFd, e));
            continue;
        }
        if (::mkdirat(targetFd, e.name.constData(), (e.mode & 07777) | S_IRWXU) != 0 && errno != EEXIST)
            note(failedCall());
        const int source = DirEntries::openFolder(sourceFd, e.name.constData());
        const int target = DirEntries::openFolder(targetFd, e.name.constData());
        if (source >= 0 && target >= 0)
            copyFolder(source, target, visited, error);
        else
            note(failedCall());
        if (source >= 0) ::close(source);
        if (target >= 0) ::close(target);
    }
}

}  // namespace

int FolderTreeDelete(const QString& folder, int depth) {
    const QString resolved = DataFolderResolve(folder);
    if (resolved.isEmpty()) return kTrue;
    const QByteArray path = NativePath(resolved);
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) return kTrue;
    if (!S_ISDIR(st.st_mode)) {
        // A link in the folder's place goes as a link; its target stays.
        if (S_ISLNK(st.st_mode) && depth > 0) ::unlink(path.constData());
        return kTrue;
    }
    const int fd = DirEntries::openFolder(AT_FDCWD, path.constData());
    if (fd < 0) return kTrue;
    Visited visited;
    emptyFolder(fd, visited);
    ::close(fd);
    if (depth > 0) ::rmdir(path.constData());
    return kTrue;
}

int FolderTreeCopy(const QString& parent, const QString& name, const QString& targetParent, int* error) {
    int failed = 0;
    const auto done = [&] {
        if (error) *error = failed;
        return kTrue;
    };
    const QString source = parent.isEmpty() ? name : WithSlash(parent) + name;
    const QString target = parent.isEmpty() ? targetParent : WithSlash(targetParent) + name;
    const QString from = DataFolderResolve(source, FolderScope::Anywhere);
    const QString to = DataFolderResolve(target);
    failed = EPERM;
    if (from.isEmpty() || to.isEmpty()) return done();
    // A copy into itself would never end.
    failed = EINVAL;
    if (to == from || to.startsWith(from + QLatin1Char('/'))) return done();

    failed = 0;
    if (!FolderExists(to) && ::mkdir(NativePath(to).constData(), 0777) != 0) failed = failedCall();
    const int sourceFd = DirEntries::openFolder(AT_FDCWD, NativePath(from).constData());
    if (sourceFd < 0 && failed == 0) failed = failedCall();
    const int targetFd = DirEntries::openFolder(AT_FDCWD, NativePath(to).constData());
    if (targetFd < 0 && failed == 0) failed = failedCall();
    if (sourceFd >= 0 && targetFd >= 0) {
        Visited visited;
        copyFolder(sourceFd, targetFd, visited, failed);
    }
    if (sourceFd >= 0) ::close(sourceFd);
    if (targetFd >= 0) ::close(targetFd);
    return done();
}

}  // namespace BaseModule
