// "FaceImage.ini": the pictures of the picker's toolbars, "key","file" lines
// whose files lie in the picture folder.
#pragma once

#include "foundation/tables/image_list_file.h"

#include <QList>

namespace FaceImages {

// The nine lines the file is made with when it is missing.
const QList<ImageListLine>& Defaults();

// Writes folder + "FaceImage.ini" when missing, then gives the (key, path)
// of every picture it names that lies in the picture folder (the user's own
// "画像/" of folder, else the station's).
QList<ImageListLine> FaceImageListSet(const QString& folder);

}  // namespace FaceImages
