// Splitting of paths whose parts are separated by "/".
#pragma once

#include <QString>

namespace BaseModule {

// The extension without its dot; empty when the last part has no ".".
QString PathExtGet(const QString& path);

// The folder part up to and including the last "/"; empty when there is no
// "/" or the path ends in "/".
QString PathFolderGet(const QString& path);

// The part after the last "/"; the whole path when there is none.
QString PathFileGet(const QString& path);

}  // namespace BaseModule
