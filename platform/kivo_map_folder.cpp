/*
 * Works out where the channel folder lies and refuses one that is not a real directory of our own,
 * shut to others. ensure() makes and checks the base and then the station's sub-folder, while
 * current() only computes the path. The path helpers name a slot's files inside it, and slotHeld()
 * probes the lock that KivoMapUseSet keeps.
 */
#include "platform/kivo_map_folder.h"

#include "platform/station_path.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KivoMapFolder {

namespace {

QString ownerName(uid_t uid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[1024];
    // An entry too large for the buffer makes the call fail, and the number is given instead.
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

// Makes the folder (and any missing parent) 0700 when missing, then checks it.
bool makePrivate(const QString& path, Refusal* refusal) {
    const QByteArray p = QFile::encodeName(path);
    int made = ::mkdir(p.constData(), 0700);
    if (made != 0 && errno == ENOENT) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        made = ::mkdir(p.constData(), 0700);
    }
    // Saved here because the check below makes system calls that overwrite errno.
    const int error = made == 0 ? 0 : errno;
    // The check decides, not mkdir: EEXIST is the normal result for a folder made earlier.
    if (ownPrivateFolder(path, refusal)) return true;
    // For a folder that could not be made, lstat would only report it absent; mkdir's error tells
    // why.
    if (refusal && refusal->kind == Refusal::CannotMake && error != 0 && error != EEXIST)
        refusal->error = QString::fromLocal8Bit(std::strerror(error));
    return false;
}

}  // namespace

bool ownPrivateFolder(const QString& path, Refusal* refusal) {
    Refusal found;
    found.folder = path;
    struct stat st {};
    // lstat does not follow a link, so a link to a good folder still ends as NotFolder.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        found.kind = Refusal::CannotMake;
        found.error = QString::fromLocal8Bit(std::strerror(errno));
    } else {
        found.owner = ownerName(st.st_uid);
        found.mode = st.st_mode & 07777;
        // The first test that fails gives the reason. Mode 0750 & 077 leaves 050 and is refused;
        // 0700 leaves 0.
        if (!S_ISDIR(st.st_mode))
            found.kind = Refusal::NotFolder;
        else if (st.st_uid != ::getuid())
            found.kind = Refusal::OtherOwner;
        else if ((st.st_mode & 077) != 0)
            found.kind = Refusal::OpenToOthers;
    }
    if (found.kind == Refusal::None) return true;
    if (refusal) *refusal = found;
    return false;
}

bool socketAddress(const QString& path, sockaddr_un& addr) {
    const QByteArray p = QFile::encodeName(path);
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // A path that just fills sun_path is refused too, so a zero from the memset always ends it.
    if (p.size() >= qsizetype(sizeof addr.sun_path)) return false;
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    return true;
}

QString base() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) return runtime + QStringLiteral("/kivomail");
    // Never a shared folder such as /tmp, where another user could make the
    // name first and so keep the station from starting.
    return QDir::homePath() + QStringLiteral("/.cache/kivomail/channel");
}

QString current() {
    // The station is named by its program folder. Asked for every line sent,
    // so the hash is kept while neither folder changes.
    const QString station = StationPath::stationFolder();
    const QString root = base();
    // One copy per thread, so callers on different threads need no lock.
    thread_local QString lastStation;
    thread_local QString lastRoot;
    thread_local QString folder;
    if (folder.isEmpty() || station != lastStation || root != lastRoot) {
        const QByteArray hash =
            QCryptographicHash::hash(station.toUtf8(), QCryptographicHash::Sha256).toHex();
        folder = root + QLatin1Char('/') + QString::fromLatin1(hash.left(12));
        lastStation = station;
        lastRoot = root;
    }
    return folder;
}

QString ensure(Refusal* refusal) {
    // Base goes first: made as a mere parent by mkpath, it would not get mode 0700.
    if (!makePrivate(base(), refusal)) return {};
    const QString folder = current();
    return makePrivate(folder, refusal) ? folder : QString();
}

QString lockPath(const QString& folder, int slot) {
    return folder + QStringLiteral("/slot%1.lock").arg(slot);
}

QString socketPath(const QString& folder, int slot) {
    return folder + QStringLiteral("/slot%1.sock").arg(slot);
}

bool slotHeld(const QString& folder, int slot) {
    // Without O_CREAT a slot that was never taken has no file and counts as free.
    const int fd = ::open(QFile::encodeName(lockPath(folder, slot)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Shared, so that two checks do not block each other; only a holder's exclusive lock gives
    // EWOULDBLOCK.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

}  // namespace KivoMapFolder
