/*
 * Builds paths from the running executable's folder, so a QCoreApplication must exist first.
 */
#include "tests/support/build_paths.h"

#include <QCoreApplication>
#include <QDir>

namespace kivotest {

namespace {

// "/b/tests/.." is cleaned to "/b", without a final slash, so one is added.
QString buildFolder() { return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/..")) + u'/'; }

}  // namespace

QString StationFolder() { return buildFolder() + QStringLiteral("station/"); }

QString StandInFolder() { return buildFolder() + QStringLiteral("tests/stand_ins/"); }

QString TestProgram(const QString& name) { return buildFolder() + QStringLiteral("tests/") + name; }

}  // namespace kivotest
