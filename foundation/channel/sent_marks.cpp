#include "foundation/channel/sent_marks.h"

#include "foundation/files/plain_file_name.h"
#include "platform/atomic_file.h"
#include "platform/dir_entries.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SentMarks {

namespace {

const QString kFolderName = QStringLiteral("SentMarks/");

}  // namespace

QString FolderIn(const QString& programFolder) { return programFolder + kFolderName; }

WriteResult Put(const QString& folder, const QString& msid, const QString& accountId) {
    if (!PlainFileName::IsPlain(msid)) return WriteResult::Failed(EINVAL);
    // Private as the data folder is: the station's account alone reads it.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return WriteResult::Failed(errno);
    return AtomicFile::write(folder + msid, accountId.toUtf8());
}

QStringList List(const QString& folder) {
    QStringList marks;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return marks;
    for (const DirEntries::Entry& e : DirEntries::list(fd)) {
        const QString name = QFile::decodeName(e.name);
        // A writer's temporary file is hidden: no mark until it has its name.
        if (S_ISREG(e.mode) && !name.startsWith(u'.') && PlainFileName::IsPlain(name)) marks << name;
    }
    ::close(fd);
    std::sort(marks.begin(), marks.end());
    return marks;
}

bool Remove(const QString& folder, const QString& msid) {
    if (!PlainFileName::IsPlain(msid)) return true;
    return ::unlink(QFile::encodeName(folder + msid).constData()) == 0 || errno == ENOENT;
}

}  // namespace SentMarks
