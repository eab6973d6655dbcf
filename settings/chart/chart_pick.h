// Picking a bar of the chart: the mails behind it go to the pop-up notifier
// as the list file "chartlist.inf" in the work folder.
#pragma once

#include <QString>

namespace ChartModule {

struct ChartCounts;

// Writes the rows of the mails that series s (1-based) counted in the
// period of point p (1-based) and asks the pop-up notifier to show them.
// Mails whose file or row is gone are left out. Returns the point's
// description (ChartCounts::pointDescription).
QString ChartPick(const ChartCounts& counts, int series, int point);

}  // namespace ChartModule
