/*
 * Works out the settings folder from the environment and makes it on demand; SettingsFolderMake
 * takes its path from SettingsFolder, so both follow the same variables.
 */
#include "platform/settings_folder.h"

#include "platform/native_path.h"

#include <QDir>
#include <QFile>

QString SettingsFolder() {
    const QString overridden = qEnvironmentVariable("KIVO_SETTINGS_DIR");
    if (!overridden.isEmpty()) return WithSlash(overridden);
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    return WithSlash(config) + QStringLiteral("kivomail/");
}

bool SettingsFolderMake() {
    const QString folder = SettingsFolder();
    // A folder that exists keeps its permissions; they are set only on one made here.
    if (QDir(folder).exists()) return true;
    if (!QDir().mkpath(folder)) return false;
    // Settings and the data-protection key live here: the user's own.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}
