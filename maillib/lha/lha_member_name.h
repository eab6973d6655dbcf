// The plain file name under which an archive member is written and listed:
// whatever folders, ".." or root the stored name carries are dropped first.
#pragma once

#include <QString>

namespace LhaMemberName {

// The part after the last "/" or "\"; "" when that part is empty, "." or "..".
QString plainName(const QString& stored);

}  // namespace LhaMemberName
