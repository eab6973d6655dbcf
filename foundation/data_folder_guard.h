// The guard in front of every bulk delete and tree copy: such work is only
// done on folders of the station's own data, so that an empty, relative or
// mistyped path can never reach the root or a user's other files.
#pragma once

#include <QString>

namespace BaseModule {

// The folder's absolute path with its parent folder resolved (links of the
// parent followed, the last part kept as written), or an empty text when the
// folder is refused: empty, relative, the root, outside the program folder,
// or the program folder itself unless allowProgramFolder.
QString DataFolderResolve(const QString& folder, bool allowProgramFolder);

}  // namespace BaseModule
