#include "foundation/settings/settings_store.h"

#include "platform/ini_file.h"
#include "platform/settings_folder.h"

namespace SettingsStore {

QString SettingsFilePath(const QString& application) {
    // The application name becomes a file name: no folder separators.
    QString name = application;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QChar(u'\0'), QLatin1Char('_'));
    if (name == QLatin1String(".") || name == QLatin1String("..")) name = QStringLiteral("_");
    return SettingsFolder() + name + QStringLiteral(".ini");
}

QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultValue) {
    if (application.isEmpty()) return defaultValue;
    return IniFile::read(SettingsFilePath(application), section, key).value_or(defaultValue);
}

bool SaveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& value) {
    if (application.isEmpty() || !SettingsFolderMake()) return false;
    return IniFile::write(SettingsFilePath(application), section, key, value);
}

qint64 GetNumberSetting(const QString& application, const QString& section, const QString& key,
                        qint64 defaultValue) {
    const QString text = GetSetting(application, section, key).trimmed();
    if (text.isEmpty()) return defaultValue;
    bool ok = false;
    const qint64 whole = text.toLongLong(&ok);
    if (ok) return whole;
    const double number = text.toDouble(&ok);
    if (ok && number > -9.2e18 && number < 9.2e18) return qRound64(number);
    return defaultValue;
}

bool SaveNumberSetting(const QString& application, const QString& section, const QString& key,
                       qint64 value) {
    return SaveSetting(application, section, key, QString::number(value));
}

bool DeleteSetting(const QString& application, const QString& section, const QString& key) {
    if (application.isEmpty()) return true;
    return IniFile::removeKey(SettingsFilePath(application), section, key);
}

}  // namespace SettingsStore
