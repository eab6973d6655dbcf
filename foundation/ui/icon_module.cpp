/*
 * Finds the picture for a file name's extension and gives its index to a table row. The shared
 * mail image lists serve as the cache: a type not found there is looked up in the MIME database,
 * drawn from the icon theme in two sizes and added to both lists, so later rows find it by its
 * key.
 */
#include "foundation/ui/icon_module.h"

#include "foundation/files/base_paths.h"
#include "foundation/tables/image_list.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/tables/table.h"

#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>

namespace {

// A plain page with a folded corner, for desktops without an icon theme.
QPixmap plainPage(int size) {
    QPixmap page(size, size);
    // A new pixmap has undefined contents, so it is cleared before the page is drawn.
    page.fill(Qt::transparent);
    QPainter painter(&page);
    // At size 32 the page spans x 8 to 24 and y 4 to 28, with the corner cut from (16, 4) to (24,
    // 12).
    const int m = size / 8;
    const int fold = size / 4;
    const QPolygon outline({QPoint(m * 2, m), QPoint(size - m * 2 - fold, m), QPoint(size - m * 2, m + fold),
                            QPoint(size - m * 2, size - m), QPoint(m * 2, size - m)});
    painter.setPen(Qt::darkGray);
    painter.setBrush(Qt::white);
    painter.drawPolygon(outline);
    return page;
}

QPixmap themePicture(const QString& extension, int size) {
    // The match goes by extension alone, so the made-up name "file.txt" need not exist on disk.
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("file") + extension, QMimeDatabase::MatchExtension);
    const QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    const QPixmap picture = icon.isNull() ? QPixmap() : icon.pixmap(size, size);
    return picture.isNull() ? plainPage(size) : picture;
}

}  // namespace

namespace IconModule {

bool DefaultIconGet(const QString& extension, QString& iconFile, int& iconIndex) {
    if (!extension.startsWith(u'.') || extension.size() < 2) return false;
    QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(QStringLiteral("file") + extension, QMimeDatabase::MatchExtension);
    // The database answers an unknown extension with its default type, which is valid, so both
    // tests are needed.
    if (!type.isValid() || type.isDefault()) return false;
    iconFile = type.iconName();
    iconIndex = 0;
    return true;
}

void FileIconSet(Table& table, int row, const QString& fileName) {
    const QString ext = BaseModule::PathExtGet(fileName);
    int index = 1;
    if (ext.isEmpty()) {
        index = AllDEF::ImageIndexGet(QStringLiteral("TEXT"));
    } else if (ext == u"ppd") {
        index = AllDEF::ImageIndexGet(QStringLiteral("BEAR"));
    } else {
        const QString key = u'.' + ext;
        index = AllDEF::ImageIndexGet(key);
        QString iconFile;
        int iconIndex = 0;
        ImageList* large = SharedMailImageList(true);
        ImageList* small = SharedMailImageList(false);
        // Index 1 is taken as not found. The picture goes into both lists under the same key,
        // since the row gets one number for both; they must grow in step. Indexes count from 1, so
        // the new entry's index is the count after adding.
        if (index == 1 && large && small && DefaultIconGet(key, iconFile, iconIndex)) {
            large->add(key, QVariant::fromValue(themePicture(key, 32)));
            small->add(key, QVariant::fromValue(themePicture(key, 16)));
            index = large->count();
        }
    }
    table.setRowImages(row, index, index);
}

}  // namespace IconModule
