// The picker's builds of two routines it shares with the pop-up notifier:
// the caption with the version, and selecting a row of a single-selection
// list.
#pragma once

#include <QString>

class Table;

namespace FaceBuilds {

// The window's tag followed by "[ﾊﾞｰｼﾞｮﾝ major.minor.revision]".
QString FormCaptionVerSet(const QString& tag);

// Selects the row (when select is not 0) and scrolls it into view; the list
// stays single-selection.
void SelectRow(Table& table, int row, int select);

}  // namespace FaceBuilds
