#include "foundation/files/base_files.h"

#include "foundation/text/base_module_texts.h"
#include "foundation/files/base_paths.h"
#include "foundation/files/data_folder_guard.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/truth.h"
#include "platform/dir_entries.h"
#include "platform/event_wait.h"
#include "platform/native_path.h"
#include "platform/no_replace_file.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BaseModule {

namespace {

bool hasWildcard(const QString& name) {
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// "*.*" names every file, with or without a dot: the callers ask for all files so.
QByteArray wildcardPattern(const QString& name) {
    return name == QLatin1String("*.*") ? QByteArray("*") : NativePath(name);
}

bool matches(const QByteArray& pattern, const QByteArray& name) {
    return ::fnmatch(pattern.constData(), name.constData(), 0) == 0;
}

bool anyVisibleFileMatches(const QString& folder, const QString& patternName) {
    const int fd = ::open(NativePath(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const QByteArray pattern = wildcardPattern(patternName);
    bool found = false;
    for (const DirEntries::Entry& e : DirEntries::list(fd)) {
        if (e.name.startsWith('.') || !matches(pattern, e.name)) continue;
        struct stat st {};
        if (::fstatat(fd, e.name.constData(), &st, 0) == 0 && S_ISREG(st.st_mode)) {
            found = true;
            break;
        }
    }
    ::close(fd);
    return found;
}

// Deletes the matching entries of a data folder that are not folders. True
// when every one of them went.
bool deleteMatching(const QString& path) {
    const QString folder = DataFolderResolve(PathFolderGet(path));
    if (folder.isEmpty()) return false;
    const int fd = DirEntries::openFolder(AT_FDCWD, NativePath(folder).constData());
    if (fd < 0) return false;
    const QByteArray pattern = wildcardPattern(PathFileGet(path));
    bool allGone = true;
    for (const DirEntries::Entry& e : DirEntries::list(fd)) {
        if (S_ISDIR(e.mode) || !matches(pattern, e.name)) continue;
        if (::unlinkat(fd, e.name.constData(), 0) != 0) allGone = false;
    }
    ::close(fd);
    return allGone;
}

// A file another program holds: the one failure worth a second attempt.
bool isBusy(int error) { return error == EBUSY || error == ETXTBSY || error == EAGAIN; }

// Two tries of a copy or move; a source in use gets one pass of the event
// loop between them. ready() is asked before each try and stops the work when
// it is false.
// error, when given, gets the errno of the last try (EINVAL when none was
// made: the same name, or not ready).
template <typename Ready>
int transferRetry(const QString& from, const QString& to, int (*transfer)(const QString&, const QString&),
                  Ready ready, int* error = nullptr) {
    int failed = EINVAL;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (QString::compare(from, to, Qt::CaseInsensitive) == 0 || !ready()) break;
        failed = transfer(from, to);
        if (failed == 0 || !isBusy(failed)) break;
        EventWait::pumpOnce();
    }
    if (error) *error = failed;
    return Truth(failed == 0);
}

int transferRetry(const QString& from, const QString& to, int (*transfer)(const QString&, const QString&),
                  int* error = nullptr) {
    return transferRetry(from, to, transfer, [&from] { return FileExists(from) != kFalse; }, error);
}

}  // namespace

int FileExists(const QString& path) {
    if (path.isEmpty() || path.endsWith(QLatin1Char('/'))) return kFalse;
    const QString name = PathFileGet(path);
    if (name.startsWith(QLatin1Char('.'))) return kFalse;
    if (hasWildcard(name)) return Truth(anyVisibleFileMatches(PathFolderGet(path), name));
    struct stat st {};
    return Truth(::stat(NativePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode));
}

int FolderExists(const QString& path) {
    QString folder = path;
    if (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    if (folder.isEmpty()) return kFalse;
    struct stat st {};
    return Truth(::stat(NativePath(folder).constData(), &st) == 0);
}

int FileCopyRetry(const QString& from, const QString& to, int* error) {
    return transferRetry(from, to, NoReplaceFile::copy, error);
}

int FileMoveRetry(const QString& from, const QString& to, int* error) {
    return transferRetry(from, to, NoReplaceFile::move, error);
}

int FileDeleteSilent(const QString& path) {
    if (!FileExists(path)) return kTrue;
    if (hasWildcard(PathFileGet(path))) return Truth(deleteMatching(path));
    return Truth(::unlink(NativePath(path).constData()) == 0);
}

int FolderMoveRetry(const QString& from, const QString& to) {
    QString source = from;
    QString target = to;
    if (source.endsWith(QLatin1Char('/'))) source.chop(1);
    if (target.endsWith(QLatin1Char('/'))) target.chop(1);
    return transferRetry(source, target, NoReplaceFile::move, [&] {
        if (!FolderExists(from)) return false;
        if (!FolderExists(to)) return true;
        ShowFileNotice(QString::fromUtf16(Texts::kFolderAlreadyExists));
        return false;
    });
}

}  // namespace BaseModule
