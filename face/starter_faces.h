// The faces a new family starts with: the station brings no face file, and an
// empty picker gives nothing to paste. Written once where the default face
// file is missing; a family's own file is never touched.
#pragma once

#include "platform/write_result.h"

#include <QString>

namespace StarterFaces {

// The starter lines (reading, face, "顔文字"), as the picker writes them.
QString Text();

// Writes the starter face file at path when nothing is there. A file (or
// anything else) already at path is left as it is and counts as written;
// a failed write leaves no partial file and gives its cause.
[[nodiscard]] WriteResult WriteWhenMissing(const QString& path);

}  // namespace StarterFaces
