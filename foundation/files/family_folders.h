// The family member's own folders, where a file they save is found again
// (never the station's hidden data folder).
#pragma once

#include <QString>

namespace FamilyFolders {

// Where a save dialog first opens: the member's Downloads folder when it
// is there, else their home folder; ends with "/".
QString SaveFolder();

}  // namespace FamilyFolders
