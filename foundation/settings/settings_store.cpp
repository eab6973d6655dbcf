#include "foundation/settings/settings_store.h"

#include "foundation/files/file_notice_hook.h"
#include "foundation/files/write_cause.h"
#include "foundation/text/base_module_texts.h"
#include "platform/ini_file.h"
#include "platform/settings_folder.h"

namespace SettingsStore {

namespace {

// A settings file that could not be written is told as a table file is:
// once, with its cause, until it is written again. A name no file can hold
// is the caller's fault, not the disk's: it is only the false result.
bool Told(const QString& path, WriteResult written) {
    if (written)
        SaveSucceeded(path);
    else if (written.error() != EINVAL)
        TellSaveFailure(path, WriteCause::Told(QString::fromUtf16(BaseModule::Texts::kSettingsNotSaved) + path,
                                               written.error()));
    return bool(written);
}

}  // namespace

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
    if (application.isEmpty()) return false;
    const QString path = SettingsFilePath(application);
    // A value already stored is no write: it says nothing of the disk, and
    // must not let a failure told a moment ago be told again at the next key.
    // (A name with outer blanks is refused by the write, never found here.)
    if (section == section.trimmed() && key == key.trimmed() && IniFile::read(path, section, key) == value)
        return true;
    if (!SettingsFolderMake()) return Told(path, WriteResult::Failed(errno));
    return Told(path, IniFile::write(path, section, key, value));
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
    const QString path = SettingsFilePath(application);
    return Told(path, IniFile::removeKey(path, section, key));
}

}  // namespace SettingsStore
