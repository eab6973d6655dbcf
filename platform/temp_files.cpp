/*
 * Names, creates and clears away hidden temporary files. Create builds its names with Stem, and
 * RemoveLeftovers knows them again by a regular expression, so a change to the layout has to be
 * made in both. The program tag and process number in a name lead back to its writer, and /proc
 * tells whether that process still runs this program.
 */
#include "platform/temp_files.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>

namespace TempFiles {
namespace {

// This program's name as the kernel keeps it (the executable's), in the
// letters a temporary name allows.
const QByteArray& programTag() {
    // Worked out once, on first use. "mail-box" becomes "mail_box", which leaves the dash free to
    // part the tag from the process number.
    static const QByteArray tag = [] {
        QByteArray name(program_invocation_short_name);
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') c = '_';
        return name.isEmpty() ? QByteArray("program") : name.left(32);
    }();
    return tag;
}

constexpr int kLetters = 6;

// What the kernel shows as a process's name: its first 15 bytes.
constexpr int kCommLength = 15;

// Whether a process of that number runs this program.
bool runsThisProgram(qint64 pid) {
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    // A number without a readable entry counts as not running this program.
    if (!comm.open(QIODevice::ReadOnly)) return false;
    const QByteArray name = comm.readAll().trimmed();
    QByteArray own(program_invocation_short_name);
    return !name.isEmpty() && name == own.left(kCommLength);
}

}  // namespace

QByteArray Stem(const QByteArray& fileName) {
    const QByteArray tail = '.' + programTag() + '-' + QByteArray::number(qint64(::getpid())) + '.';
    // One byte for the leading dot, the letters after the tail.
    const qsizetype room = NAME_MAX - 1 - tail.size() - kLetters;
    QByteArray name = fileName;
    if (name.size() > room) {
        name.truncate(room);
        // Never half a character.
        while (!name.isEmpty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80) name.chop(1);
        // The loop took the continuation bytes off the end; the lead byte now standing there has
        // lost them and goes too.
        if (!name.isEmpty() && static_cast<unsigned char>(name.back()) >= 0xC0) name.chop(1);
    }
    return '.' + name + tail;
}

int Create(int dirFd, const QByteArray& target, mode_t mode, QByteArray& tempPath) {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const qsizetype slash = target.lastIndexOf('/');
    // The folder part stays in front, so the temporary file lands beside its target. Without a
    // slash the index is -1 and the whole target is the name.
    const QByteArray stem = target.left(slash + 1) + Stem(target.mid(slash + 1));
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray letters(kLetters, Qt::Uninitialized);
        // sizeof counts the closing NUL, so one is taken off and the index runs from 0 to 61.
        for (char& c : letters) c = kAlphabet[QRandomGenerator::global()->bounded(int(sizeof kAlphabet - 1))];
        tempPath = stem + letters;
        const int fd = ::openat(dirFd, tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        // Only a name already taken is worth another draw; other errors go back at once with their
        // errno.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

int RemoveLeftovers(const QString& folder) {
    if (folder.isEmpty()) return 0;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    // On success the stream owns the descriptor and closedir closes it; only a failure leaves it
    // to be closed here.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return 0;
    }
    static const QRegularExpression leftover(QStringLiteral("^\\..*\\.([A-Za-z0-9_]+)-([0-9]+)\\.[A-Za-z0-9]{%1}$")
                                                 .arg(kLetters),
                                             QRegularExpression::DotMatchesEverythingOption);
    const QString own = QString::fromLatin1(programTag());
    const qint64 self = ::getpid();
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        // Only hidden regular files can be one of ours.
        if (entry->d_name[0] != '.' || (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN)) continue;
        // Latin-1 turns each byte into one character, so names in other encodings can be matched
        // too.
        const QRegularExpressionMatch m = leftover.match(QString::fromLatin1(entry->d_name));
        if (!m.hasMatch() || m.captured(1) != own) continue;
        const qint64 pid = m.captured(2).toLongLong();
        // A number since reused by another program does not protect the file; one reused by this
        // program leaves it for a later run.
        if (pid == self || runsThisProgram(pid)) continue;
        if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace TempFiles
