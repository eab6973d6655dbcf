// Pictures for the shared image lists: read from their files (BMP, ICO, PNG
// by content, whatever the name's ending says) and scaled to the list's size.
#pragma once

namespace AllDEF {

// Makes the image-list loaders read real pictures. Call once before the data
// form loads, in every program that draws lists.
void InstallPictureFiles();

}  // namespace AllDEF
