/*
 * Cuts a rectangle into equal grid cells by integer division, so leftover pixels stay uncovered at
 * the right and bottom.
 */
#include "companion/child_tiling.h"

#include <cmath>

namespace ChildTiling {

QList<QRect> Places(int n, const QRect& workArea) {
    QList<QRect> places;
    if (n <= 0) return places;
    // Adding 0.9999 keeps perfect squares exact: 4 gives 2 columns, 5 gives 3.
    const int columns = int(std::sqrt(double(n)) + 0.9999);
    const int rows = n / columns + (n % columns ? 1 : 0);
    const int width = workArea.width() / columns;
    const int height = workArea.height() / rows;
    for (int k = 0; k < n; ++k) {
        const int column = k % columns;
        const int row = k / columns;
        // With n = 5 the last window starts in column 1 of 3 and spans 2.
        const int span = k == n - 1 ? columns - column : 1;
        places << QRect(workArea.left() + column * width, workArea.top() + row * height, width * span, height);
    }
    return places;
}

}  // namespace ChildTiling
