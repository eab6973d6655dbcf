#include "platform/settings_folder.h"

#include <QDir>
#include <QFile>

namespace {

QString withSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

}  // namespace

QString SettingsFolder() {
    const QString overridden = qEnvironmentVariable("KIVO_SETTINGS_DIR");
    if (!overridden.isEmpty()) return withSlash(overridden);
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    return withSlash(config) + QStringLiteral("kivomail/");
}

bool SettingsFolderMake() {
    const QString folder = SettingsFolder();
    if (QDir(folder).exists()) return true;
    if (!QDir().mkpath(folder)) return false;
    // Settings and the data-protection key live here: the user's own.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}
