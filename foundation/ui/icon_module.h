// Icons of file types for attachment and saved-file rows, from the desktop's
// icon theme by the file's MIME type.
#pragma once

#include <QString>

class Table;

namespace IconModule {

// The theme icon name of a file type (extension with its dot, ".txt"); the
// index is always 0. False for a type that the MIME database does not know.
bool DefaultIconGet(const QString& extension, QString& iconFile, int& iconIndex);

// Gives the row the image of its file type: "TEXT" without extension, "BEAR"
// for "ppd", else the image under "." + extension, added to the shared mail
// lists from the icon theme the first time (a plain page where the theme has
// none); the first image when the type is unknown.
void FileIconSet(Table& table, int row, const QString& fileName);

}  // namespace IconModule
