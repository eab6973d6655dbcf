/*
 * Reads all three texts before touching the shared lengths, so a zero in the last one leaves the
 * first two unchanged as well.
 */
#include "settings/chart/chart_set.h"

#include "foundation/channel/qor_module.h"
#include "settings/chart/chart_periods.h"
#include "settings/chart/chart_texts.h"

namespace ChartModule {

QString ChartPeriodsStore(const std::array<QString, 3>& texts) {
    std::array<qint16, 3> values{};
    for (size_t i = 0; i < texts.size(); ++i) {
        const int typed = QOR_Module::LeadingNumber(texts[i].trimmed());
        if (typed == 0) return ChartTexts::kZeroRefused;
        // 1200 becomes 999, so the value fits a qint16.
        values[i] = qint16(qBound(1, typed, 999));
    }
    ChartPeriodCounts& periods = ChartPeriods();
    periods.days = values[0];
    periods.weeks = values[1];
    periods.months = values[2];
    return {};
}

}  // namespace ChartModule
