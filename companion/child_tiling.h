// The places of the composer's "再配置": the document windows (compose and
// mail windows) tiled over the work area in load order, row by row.
#pragma once

#include <QList>
#include <QRect>

namespace ChildTiling {

// The frame of each of n windows: as many columns as the square root of n
// rounded up, as many rows as they fill; the last window also takes the
// cells left in its row.
QList<QRect> Places(int n, const QRect& workArea);

}  // namespace ChildTiling
