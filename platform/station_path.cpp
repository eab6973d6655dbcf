/*
 * Finds the folder that holds the station's data and checks that it may be used. stationFolder
 * answers from a kept copy while the environment stays the same and otherwise calls
 * computeStationFolder. prepareStationFolder takes that path, makes the folder when it is missing,
 * then judges what lies there, so a folder just made goes through the same tests as an old one.
 */
#include "platform/station_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace StationPath {

namespace {

constexpr mode_t kPrivate = 0700;

QString absoluteFromEnvironment(const char* name) {
    const QString value = qEnvironmentVariable(name);
    // An unset, empty or relative value gives an empty string, on which the caller falls back to
    // its default.
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QString();
}

// Makes every missing folder of the path, each private to us.
bool makePrivatePath(const QString& path, QString* error) {
    QString made;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // Grows from the root down: "/a/b" tries "/a", then "/a/b". The path must be absolute,
        // since a slash goes before its first part.
        made += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(made);
        // EEXIST counts as made: parents already there keep their mode, and another process may
        // make the same folder meanwhile.
        if (::mkdir(native.constData(), kPrivate) == 0 || errno == EEXIST) continue;
        *error = QStringLiteral("the data folder %1 cannot be made: %2")
                     .arg(made, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

QString computeStationFolder() {
    const QString overridden = qEnvironmentVariable("KIVO_PROGRAM_FOLDER");
    if (!overridden.isEmpty()) return QDir(overridden).absolutePath();
    QString dataHome = absoluteFromEnvironment("XDG_DATA_HOME");
    if (dataHome.isEmpty()) dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(dataHome + QStringLiteral("/kivomail"));
}

}  // namespace

QString binaryFolder() {
    return QDir(QCoreApplication::applicationDirPath()).absolutePath();
}

QString stationFolder() {
    // Every path the station builds starts here: the answer is kept while
    // the variables it comes from stay as they were (a relative override
    // also depends on the working folder, so it is never kept).
    struct Kept {
        QByteArray override, dataHome, home;
        QString folder;
        bool valid = false;
    };
    // One copy per thread, so it needs no lock.
    thread_local Kept kept;
    const QByteArray override = qgetenv("KIVO_PROGRAM_FOLDER");
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const QByteArray home = qgetenv("HOME");
    if (kept.valid && override == kept.override && dataHome == kept.dataHome && home == kept.home)
        return kept.folder;
    const QString folder = computeStationFolder();
    const bool keepable = override.isEmpty() || override.startsWith('/');
    kept = {override, dataHome, home, folder, keepable};
    return folder;
}

bool prepareStationFolder(QString* error) {
    const QString folder = stationFolder();
    const QByteArray native = QFile::encodeName(folder);
    struct stat st = {};
    // lstat looks at a link itself and not at its target; with stat the link test below could not
    // see one.
    if (::lstat(native.constData(), &st) != 0) {
        if (errno != ENOENT) {
            *error = QStringLiteral("the data folder %1 cannot be read: %2")
                         .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        if (!makePrivatePath(folder, error)) return false;
        // Read again because makePrivatePath accepts an existing entry of whatever kind, and the
        // tests below need what is there now.
        if (::lstat(native.constData(), &st) != 0) {
            *error = QStringLiteral("the data folder %1 cannot be made").arg(folder);
            return false;
        }
    }
    // The first test that fails gives the reason. Mode 0750 fails the last one, since 0750 & 077
    // is 050.
    QString reason;
    if (S_ISLNK(st.st_mode))
        reason = QStringLiteral("is a link");
    else if (!S_ISDIR(st.st_mode))
        reason = QStringLiteral("is not a folder");
    else if (st.st_uid != ::getuid())
        reason = QStringLiteral("belongs to another user");
    else if (st.st_mode & 077)
        reason = QStringLiteral("is open to others (mode %1; chmod 700 makes it private)")
                     .arg(st.st_mode & 0777, 4, 8, QLatin1Char('0'));
    if (reason.isEmpty()) return true;
    *error = QStringLiteral("the data folder %1 %2; it is not used").arg(folder, reason);
    return false;
}

}  // namespace StationPath
