// The plain file name under which an archive member is written and listed:
// whatever folders, ".." or root the stored name carries are dropped first.
#pragma once

#include <QString>

namespace LhaMemberName {

// The part after the last "/" or "\", cut on a character boundary to the
// file system's 255 bytes of UTF-8; "" when that part is empty, "." or "..".
QString plainName(const QString& stored);

}  // namespace LhaMemberName
