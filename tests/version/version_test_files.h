// Files for the version tool's tests: stamped programs and written lists.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace versiontest {

inline QByteArray stamp(const char* numbers) { return QByteArray("KivoFileVersion=") + numbers + '\0'; }

inline bool put(const QString& path, const QByteArray& bytes, bool executable = false) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return false;
    file.close();
    if (executable) file.setPermissions(file.permissions() | QFile::ExeOwner);
    return true;
}

}  // namespace versiontest
