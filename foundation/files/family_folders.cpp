#include "foundation/files/family_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace FamilyFolders {

QString SaveFolder() {
    // The desktop's own name for it (XDG_DOWNLOAD_DIR, 「ダウンロード」 on a
    // Japanese desktop) where it exists.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

}  // namespace FamilyFolders
