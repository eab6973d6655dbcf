// A path as the system calls take it. A path with a NUL character in it
// would be cut short at the NUL and name another file, so it becomes an
// empty path, which every call refuses.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray NativePath(const QString& path) {
    return path.contains(QChar(0)) ? QByteArray() : QFile::encodeName(path);
}
