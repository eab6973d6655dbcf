// The rule of the period-length dialog: three typed numbers become the
// chart's period lengths unless one of them is 0.
#pragma once

#include <QString>

#include <array>

namespace ChartModule {

// Reads the day, week and month texts by their leading number. A 0 stores
// nothing and gives the refusal to show; otherwise the lengths, kept within
// the arrows' 1 to 999, go to ChartPeriods() and the answer is empty.
QString ChartPeriodsStore(const std::array<QString, 3>& texts);

}  // namespace ChartModule
