/*
 * Keeps the state of each mail as a file in one folder, so nothing is held in memory and every
 * query reads the disk anew. A mark goes from Prepare, which writes it under the ready name, to
 * Put, which moves it to the bare MSID; Unprepare and Remove take it away again. Both listings
 * sort out the names PlainFiles finds by their ending. An MSID is tested as a plain name before it
 * becomes part of a path.
 */
#include "foundation/channel/sent_marks.h"

#include "foundation/files/plain_file_name.h"
#include "platform/atomic_file.h"
#include "platform/dir_entries.h"
#include "platform/file_sync.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SentMarks {

namespace {

const QString kFolderName = QStringLiteral("SentMarks/");
const QString kReadyEnding = QStringLiteral(".ready");

QString ReadyName(const QString& msid) { return msid + kReadyEnding; }

// A folder that exists already counts as made, so callers need not look first; on any other
// failure errno is still set for their WriteResult.
bool MakeFolder(const QString& folder) {
    // Private as the data folder is: the station's account alone reads it.
    return ::mkdir(QFile::encodeName(folder).constData(), 0700) == 0 || errno == EEXIST;
}

// The plain names of the regular files of the folder, sorted; a writer's
// temporary file is hidden: no mark until it has its name.
QStringList PlainFiles(const QString& folder) {
    QStringList names;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened, as before the first mark, reads as an empty one.
    if (fd < 0) return names;
    for (const DirEntries::Entry& e : DirEntries::list(fd)) {
        const QString name = QFile::decodeName(e.name);
        if (S_ISREG(e.mode) && !name.startsWith(u'.') && PlainFileName::IsPlain(name)) names << name;
    }
    ::close(fd);
    std::sort(names.begin(), names.end());
    return names;
}

// A file already gone counts as removed, so a removal can be repeated.
bool Unlink(const QString& path) { return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT; }

}  // namespace

QString FolderIn(const QString& programFolder) { return programFolder + kFolderName; }

WriteResult Prepare(const QString& folder, const QString& msid, const QString& accountId) {
    if (!PlainFileName::IsPlain(msid) || !PlainFileName::IsPlain(ReadyName(msid))) return WriteResult::Failed(EINVAL);
    if (!MakeFolder(folder)) return WriteResult::Failed(errno);
    return AtomicFile::write(folder + ReadyName(msid), accountId.toUtf8());
}

WriteResult Put(const QString& folder, const QString& msid, const QString& accountId) {
    if (!PlainFileName::IsPlain(msid)) return WriteResult::Failed(EINVAL);
    const QByteArray ready = QFile::encodeName(folder + ReadyName(msid));
    // The rename changes only the folder's entries, so it is the folder that is synced.
    if (::rename(ready.constData(), QFile::encodeName(folder + msid).constData()) == 0) {
        FileSync::SyncFolder(folder);
        return WriteResult();
    }
    if (!MakeFolder(folder)) return WriteResult::Failed(errno);
    const WriteResult written = AtomicFile::write(folder + msid, accountId.toUtf8());
    // The ready mark goes only after the full write succeeded; after a failed one it stays, and
    // ListReady still names the mail.
    if (written) ::unlink(ready.constData());
    return written;
}

void Unprepare(const QString& folder, const QString& msid) {
    if (PlainFileName::IsPlain(msid)) Unlink(folder + ReadyName(msid));
}

QStringList List(const QString& folder) {
    QStringList marks = PlainFiles(folder);
    marks.removeIf([](const QString& name) { return name.endsWith(kReadyEnding); });
    return marks;
}

QStringList ListReady(const QString& folder) {
    QStringList ready;
    for (const QString& name : PlainFiles(folder))
        if (name.endsWith(kReadyEnding) && name.size() > kReadyEnding.size()) ready << name.chopped(kReadyEnding.size());
    return ready;
}

bool Marked(const QString& folder, const QString& msid) {
    struct stat st {};
    return PlainFileName::IsPlain(msid) && ::stat(QFile::encodeName(folder + msid).constData(), &st) == 0 &&
           S_ISREG(st.st_mode);
}

bool Remove(const QString& folder, const QString& msid) {
    // Prepare and Put refuse such a name, so no mark of it can exist.
    if (!PlainFileName::IsPlain(msid)) return true;
    Unprepare(folder, msid);
    return Unlink(folder + msid);
}

}  // namespace SentMarks
