/*
 * Registers a reader that turns an image file into a pixmap of size by size pixels, ignoring its
 * proportions.
 */
#include "foundation/ui/picture_reader.h"

#include "foundation/tables/image_list_file.h"

#include <QImageReader>
#include <QPixmap>

namespace {

std::optional<QVariant> readScaled(const QString& path, int size) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    // A QPixmap can only be made once the QGuiApplication exists.
    return QVariant::fromValue(
        QPixmap::fromImage(image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

}  // namespace

namespace AllDEF {

void InstallPictureFiles() { InstallPictureReader(readScaled); }

}  // namespace AllDEF
