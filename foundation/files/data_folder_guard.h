// The guard in front of every bulk delete and tree copy: such work is only
// done on folders of the station's own data, so that an empty, relative or
// mistyped path can never reach the root or a user's other files.
#pragma once

#include <QString>

namespace BaseModule {

enum class FolderScope {
    StationData,  // a sub-folder of the program folder (anything written or deleted)
    Anywhere,     // any absolute folder but the root (a tree copied from outside)
};

// The folder's absolute path with its parent folder resolved (links of the
// parent followed, the last part kept as written, so that a link there is
// seen as a link), or an empty text when the folder is refused: empty,
// relative, the root, or out of scope. The program folder itself is not a
// sub-folder of itself.
QString DataFolderResolve(const QString& folder, FolderScope scope = FolderScope::StationData);

}  // namespace BaseModule
