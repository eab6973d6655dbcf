// Our INI files, the stand-in for the per-user settings and the registry:
// UTF-8 text of "[section]" lines and "key=value" lines. Section and key
// names match without regard to letter case, as a file edited by hand may spell them. A value is
// written as it stands; one with a line break, a leading double quote or
// blanks at an end is written in double quotes with "\\", "\r", "\n" escapes.
// Reading drops the blanks around a value and its double quotes. A file's
// parsed form is kept while its inode, size and times stand (and only once
// those times lie past the file system clock's tick), so every call sees
// the file's last write and a read costs one stat() when nothing changed.
#pragma once

#include "platform/write_result.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace IniFile {

// The value of key in section; nullopt when the file, section or key is missing.
std::optional<QString> read(const QString& path, const QString& section, const QString& key);

// Every section name of the file, in file order.
QStringList sections(const QString& path);

// The key names of a section, in file order.
QStringList keys(const QString& path, const QString& section);

// Sets key in section to value, creating the file, section and key as needed.
// The file is replaced as a whole (temporary file and rename) under a lock,
// so two writers of different keys never lose each other's change. False when
// a name cannot be stored (empty, a line break, "=" in a key, a key starting
// with "[" or ";": EINVAL) or the file cannot be written (its errno).
WriteResult write(const QString& path, const QString& section, const QString& key, const QString& value);

// Removes one key; true also when it was not there.
WriteResult removeKey(const QString& path, const QString& section, const QString& key);

}  // namespace IniFile
