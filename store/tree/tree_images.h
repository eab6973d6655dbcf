// The picture keys of folder nodes in the tree's image list.
#pragma once

#include <QString>

namespace TreeImages {
inline const QString kClosed = QStringLiteral("CLOSEHOLDER");
inline const QString kOpen = QStringLiteral("OPENHOLDER");
}  // namespace TreeImages
