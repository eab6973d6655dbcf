// ChartPeriodCounts: how many days, weeks and months back the chart counts.
// Shared between the chart window, its settings dialog and the mailbox
// window, which keeps them in its own settings.
#pragma once

#include <QtGlobal>

struct ChartPeriodCounts {
    qint16 days = 30;
    qint16 weeks = 15;
    qint16 months = 12;
};

namespace ChartModule {

// The station's current lengths.
ChartPeriodCounts& ChartPeriods();

}  // namespace ChartModule
