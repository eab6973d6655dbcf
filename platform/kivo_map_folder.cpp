#include "platform/kivo_map_folder.h"

#include "platform/station_path.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace KivoMapFolder {

namespace {

bool makePrivate(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST) return false;
    return isPrivate(path);
}

}  // namespace

bool isPrivate(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    if ((st.st_mode & 077) != 0 && ::chmod(p.constData(), 0700) != 0) return false;
    return true;
}

QString base() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) return runtime + QStringLiteral("/kivomail");
    return QStringLiteral("/tmp/kivomail-%1").arg(::getuid());
}

QString current() {
    // The station is named by its program folder.
    const QString station = StationPath::stationFolder();
    const QByteArray hash =
        QCryptographicHash::hash(station.toUtf8(), QCryptographicHash::Sha256).toHex();
    return base() + QLatin1Char('/') + QString::fromLatin1(hash.left(12));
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

}  // namespace KivoMapFolder
