#include "foundation/program_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString withSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

}  // namespace

QString BinaryFolder() {
    return withSlash(QCoreApplication::applicationDirPath());
}

QString ProgramFolder() {
    const QString overridden = qEnvironmentVariable("KIVO_PROGRAM_FOLDER");
    if (!overridden.isEmpty()) return withSlash(QDir(overridden).absolutePath());
    return BinaryFolder();
}
