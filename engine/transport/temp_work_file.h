// Temporary files the engine hands to the main program: in the given folder,
// named by the first three letters of the prefix, up to four hexadecimal
// digits and ".TMP" ("CPO1A2F.TMP"), made empty and never replacing a file.
#pragma once

#include <QString>

namespace TempWorkFile {

// The path of the new empty file, or empty when none could be made.
QString Create(const QString& folder, const QString& prefix);

}  // namespace TempWorkFile
