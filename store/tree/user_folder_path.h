// A path of nested user folders named by texts (an imported entry's
// affiliation, outermost first), found or made below a base folder.
#pragma once

#include <QString>
#include <QStringList>

class FolderTree;

namespace TreeModule {

// The key of the deepest folder the names reach below baseKey: each name is
// looked up among the children of the folder before it by its bare name (a
// listed folder's text carries a count) and made as a user folder when
// missing. The walk stops at the first empty name, and where a folder cannot
// be made (its refusal shown), keeping the deepest folder reached. "" when
// the first name is empty or the base is not in the tree.
QString UserFolderPathKey(FolderTree& tree, const QString& baseKey, const QStringList& names);

}  // namespace TreeModule
