/*
 * Turns a folder path into an absolute one with its parent resolved, then judges its scope on that
 * result; an empty text means refusal.
 */
#include "foundation/files/data_folder_guard.h"

#include "foundation/files/program_folder.h"

#include <QDir>

namespace BaseModule {

QString DataFolderResolve(const QString& folder, FolderScope scope) {
    if (!folder.startsWith(QLatin1Char('/'))) return {};
    const QString clean = QDir::cleanPath(folder);
    if (clean == QLatin1String("/")) return {};

    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    const QString name = clean.mid(slash + 1);
    // canonicalPath is empty for a parent that does not exist, so such a folder is refused too.
    const QString parent = QDir(slash == 0 ? QStringLiteral("/") : clean.left(slash)).canonicalPath();
    if (parent.isEmpty()) return {};
    const QString resolved = (parent == QLatin1String("/") ? QString() : parent) + QLatin1Char('/') + name;
    if (scope == FolderScope::Anywhere) return resolved;

    const QString root = QDir(ProgramFolder()).canonicalPath();
    if (root.isEmpty() || root == QLatin1String("/")) return {};
    // The added "/" keeps "/a/bc" from passing as a sub-folder of "/a/b".
    return resolved.startsWith(root + QLatin1Char('/')) ? resolved : QString();
}

}  // namespace BaseModule
