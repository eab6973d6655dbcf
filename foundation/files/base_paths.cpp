/*
 * Splits a path by scanning for its last "/"; the folder and file parts joined give the path back
 * unless it ends in "/".
 */
#include "foundation/files/base_paths.h"

namespace BaseModule {

QString PathExtGet(const QString& path) {
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        // Meeting "/" first ends the search, so "a.b/c" has no extension rather than "b/c".
        if (path.at(i) == QLatin1Char('/')) return {};
        if (path.at(i) == QLatin1Char('.')) return path.mid(i + 1);
    }
    return {};
}

QString PathFolderGet(const QString& path) {
    if (path.endsWith(QLatin1Char('/'))) return {};
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString PathFileGet(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

}  // namespace BaseModule
