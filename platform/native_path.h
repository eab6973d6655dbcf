// A path as the operating system's calls take it. A path with a NUL character in it
// would be cut short at the NUL and name another file, so it becomes an
// empty path, which every call refuses.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray NativePath(const QString& path) {
    return path.contains(QChar(0)) ? QByteArray() : QFile::encodeName(path);
}

// A folder path as every data path builds on it: ending in "/".
inline QString WithSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}
