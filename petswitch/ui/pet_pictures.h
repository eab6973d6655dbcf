// The pets' pictures, one per kind, drawn by the program itself.
#pragma once

#include <QPixmap>
#include <QString>

class ImageList;

namespace PetPictures {

// The kind's picture: a coloured face with the kind's name.
QPixmap Picture(const QString& kind, int size);

// Fills the list with the ten kinds' pictures under their keys.
void Fill(ImageList& list, int size);

}  // namespace PetPictures
