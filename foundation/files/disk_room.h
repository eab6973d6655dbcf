// How much room is left on the disk that holds a folder: a failed receive or
// save says so when the disk is (nearly) full, not only that it failed.
#pragma once

#include <QString>
#include <QtGlobal>

namespace DiskRoom {

// Below this much free room a failure that writes files is taken for a full
// disk: a mail that did not fit was removed again, so the room left can be
// more than none.
constexpr qint64 kShortBytes = 16 * 1024 * 1024;

// The bytes the current user may still write on the folder's disk; -1 when
// that cannot be read.
qint64 FreeBytes(const QString& folder);
// The disk is full or nearly so.
bool Short(const QString& folder);

}  // namespace DiskRoom
