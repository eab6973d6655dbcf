// Everything a reader sees of an INI file: each section with its keys and
// values, in file order. Shared by the INI tests and the INI fuzz target.
#pragma once

#include "platform/ini_file.h"

#include <QStringList>

inline QStringList IniContents(const QString& path) {
    QStringList seen;
    for (const QString& section : IniFile::sections(path)) {
        seen << QLatin1Char('[') + section + QLatin1Char(']');
        for (const QString& key : IniFile::keys(path, section))
            seen << key + QLatin1Char('=') + IniFile::read(path, section, key).value_or(QStringLiteral("<none>"));
    }
    return seen;
}
