#include "platform/kivo_map_folder.h"

#include "platform/station_path.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KivoMapFolder {

namespace {

bool makePrivate(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST) return false;
    return secureOwnFolder(path);
}

}  // namespace

bool secureOwnFolder(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    if ((st.st_mode & 077) != 0 && ::chmod(p.constData(), 0700) != 0) return false;
    return true;
}

bool socketAddress(const QString& path, sockaddr_un& addr) {
    const QByteArray p = QFile::encodeName(path);
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (p.size() >= qsizetype(sizeof addr.sun_path)) return false;
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    return true;
}

QString base() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) return runtime + QStringLiteral("/kivomail");
    return QStringLiteral("/tmp/kivomail-%1").arg(::getuid());
}

QString current() {
    // The station is named by its program folder. Asked for every line sent,
    // so the hash is kept while neither folder changes.
    const QString station = StationPath::stationFolder();
    const QString root = base();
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

QString ensure() {
    if (!makePrivate(base())) return {};
    const QString folder = current();
    return makePrivate(folder) ? folder : QString();
}

QString lockPath(const QString& folder, int slot) {
    return folder + QStringLiteral("/slot%1.lock").arg(slot);
}

QString socketPath(const QString& folder, int slot) {
    return folder + QStringLiteral("/slot%1.sock").arg(slot);
}

bool slotHeld(const QString& folder, int slot) {
    const int fd = ::open(QFile::encodeName(lockPath(folder, slot)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

}  // namespace KivoMapFolder
