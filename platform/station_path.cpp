#include "platform/station_path.h"

#include <QCoreApplication>
#include <QDir>

namespace StationPath {

QString binaryFolder() {
    return QDir(QCoreApplication::applicationDirPath()).absolutePath();
}

QString stationFolder() {
    const QString overridden = qEnvironmentVariable("KIVO_PROGRAM_FOLDER");
    if (!overridden.isEmpty()) return QDir(overridden).absolutePath();
    return binaryFolder();
}

}  // namespace StationPath
