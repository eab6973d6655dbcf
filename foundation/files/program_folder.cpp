/*
 * Builds the folders on what StationPath answers at each call; only the companion folder can be
 * replaced, through a string its setter and getter share.
 */
#include "foundation/files/program_folder.h"

#include "platform/native_path.h"
#include "platform/station_path.h"

QString BinaryFolder() {
    return WithSlash(StationPath::binaryFolder());
}

namespace {
QString companionFolderOverride;
}  // namespace

QString CompanionFolder() {
    return companionFolderOverride.isEmpty() ? BinaryFolder() : companionFolderOverride;
}

// The folder is handed out as given, so it must already end in "/".
void SetCompanionFolder(const QString& folder) { companionFolderOverride = folder; }

QString StationShareFolder() {
    return BinaryFolder() + QStringLiteral("share/");
}

QString ProgramFolder() {
    return WithSlash(StationPath::stationFolder());
}
