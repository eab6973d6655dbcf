// The per-user settings store: text values addressed by application, section
// and key. Each application is one INI file in the settings folder; every
// call sees the file's last write (its parsed form is kept only while the
// file stands unchanged), so programs that run side by side see each other's
// last write.
#pragma once

#include <QString>

namespace SettingsStore {

// The stored text, or defaultValue when the application, section or key does
// not exist. Never creates anything.
QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultValue = QString());

// Stores value as text, creating the application, section and key as needed.
// False when it could not be written; the family is told (TellSaveFailure:
// once, with the cause, until the file is written again).
bool SaveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& value);

// A number stored as decimal text; defaultValue when missing or not a number
// (a value edited by hand into something else counts as missing).
qint64 GetNumberSetting(const QString& application, const QString& section, const QString& key,
                        qint64 defaultValue);

// Stores a whole number as its decimal text.
bool SaveNumberSetting(const QString& application, const QString& section, const QString& key,
                       qint64 value);

// Removes one key; true also when it was not there.
bool DeleteSetting(const QString& application, const QString& section, const QString& key);

// The file that holds an application's settings.
QString SettingsFilePath(const QString& application);

}  // namespace SettingsStore
