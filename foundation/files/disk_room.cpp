/*
 * Asks the disk for its room on every call; an unreadable disk gives -1, which Short does not
 * count as full.
 */
#include "foundation/files/disk_room.h"

#include <QStorageInfo>

namespace DiskRoom {

qint64 FreeBytes(const QString& folder) {
    const QStorageInfo disk(folder);
    return disk.isValid() ? disk.bytesAvailable() : -1;
}

bool Short(const QString& folder) {
    const qint64 free = FreeBytes(folder);
    return free >= 0 && free < kShortBytes;
}

}  // namespace DiskRoom
