#include "tests/support/temp_program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kivotest {

TempProgramFolder::TempProgramFolder() {
    hadPrevious_ = qEnvironmentVariableIsSet("KIVO_PROGRAM_FOLDER");
    previous_ = qgetenv("KIVO_PROGRAM_FOLDER");
    qputenv("KIVO_PROGRAM_FOLDER", dir_.path().toUtf8());
}

TempProgramFolder::~TempProgramFolder() {
    if (hadPrevious_)
        qputenv("KIVO_PROGRAM_FOLDER", previous_);
    else
        qunsetenv("KIVO_PROGRAM_FOLDER");
}

QString TempProgramFolder::path() const { return dir_.path() + QLatin1Char('/'); }

QString TempProgramFolder::file(const QString& relative) const { return path() + relative; }

void TempProgramFolder::put(const QString& relative, const QByteArray& bytes) const {
    const QString full = file(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

QByteArray TempProgramFolder::get(const QString& relative) const {
    QFile f(file(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace kivotest
