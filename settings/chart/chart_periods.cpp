/*
 * Keeps one program-wide set of period lengths, built on first use.
 */
#include "settings/chart/chart_periods.h"

namespace ChartModule {

ChartPeriodCounts& ChartPeriods() {
    static ChartPeriodCounts periods;
    return periods;
}

}  // namespace ChartModule
