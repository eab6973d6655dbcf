/*
 * Points environment variables at temporary folders for the life of a fixture, and puts the old
 * values back at its end. In both fixtures the folder is declared before the variable guards, so
 * the variables are restored first and the folder is removed after them.
 */
#include "tests/support/temp_program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kivotest {

// Whether the variable was set is kept apart from its value: qgetenv gives an empty array both for
// an unset and for an empty variable, and the destructor must tell them apart.
ScopedEnvironment::ScopedEnvironment(const char* name)
    : name_(name), previous_(qgetenv(name)), hadPrevious_(qEnvironmentVariableIsSet(name)) {}

ScopedEnvironment::~ScopedEnvironment() {
    if (hadPrevious_)
        qputenv(name_, previous_);
    else
        qunsetenv(name_);
}

void ScopedEnvironment::set(const QString& value) const { qputenv(name_, value.toUtf8()); }

void ScopedEnvironment::unset() const { qunsetenv(name_); }

TempProgramFolder::TempProgramFolder() { override_.set(dir_.path()); }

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

TempDataHome::TempDataHome() {
    override_.unset();
    dataHome_.set(dir_.path());
}

QString TempDataHome::path() const { return dir_.path() + QLatin1Char('/'); }

QString TempDataHome::dataFolder() const { return path() + QStringLiteral("kivomail/"); }

}  // namespace kivotest
