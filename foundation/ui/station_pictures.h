// The pictures of the tray icon and of the toolbars, by their keys in the
// tree image list. A key that stands for something a desktop user knows a
// picture for takes the icon theme's picture of that name (freedesktop
// names: an envelope for mail), so that a family recognises it; other keys,
// and keys the theme lacks, take the image list's picture. The tray's two
// mail keys always show an envelope: one is drawn where the theme has none.
#pragma once

#include <QIcon>
#include <QString>

class ImageList;

namespace StationPictures {

// The icon theme's name for a picture key; "" when it has none.
QString ThemeName(const QString& key);

// The picture of a key: the theme's; else for a tray mail key the drawn
// envelope, for any other the image list's; empty when none has it.
QIcon Picture(const ImageList* pictures, const QString& key);

// An envelope, with a mark of new mail when newMail.
QIcon DrawnEnvelope(bool newMail);

}  // namespace StationPictures
