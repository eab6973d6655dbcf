/*
 * Turns a range or a period id into a pair of date texts, newest first, and places a mail's stamp
 * against such bounds by comparing text.
 */
#include "mailbox/lists/node_dates.h"

#include "foundation/tables/table.h"
#include "foundation/text/base_dates.h"
#include "foundation/text/station_clock.h"

namespace NodeDates {

namespace {
const QString kSlashDate = QStringLiteral("yyyy/MM/dd");
}

void RangeDatesGet(std::array<QString, 2>& dates, const std::array<int, 2>& range, int dateMode) {
    const QDate today = StationClock::Now().date();
    const int start = range[0];
    const int length = range[1];
    dates[0] = BaseModule::DateTextFormat(today.addDays(-start).toString(kSlashDate), dateMode);
    // Both ends count, hence the 1: start 2 and length 7 give the days 2 and 8 days back, seven in
    // all.
    dates[1] = BaseModule::DateTextFormat(today.addDays(1 - length - start).toString(kSlashDate), dateMode);
}

int PackedRangeGet(std::array<QString, 2>& dates, const QString& periodId, const QString& oldestId) {
    dates[0] = periodId + QString::fromUtf16(kDayEnd);
    if (periodId == oldestId) {
        dates[1] = BaseModule::DateTextFormat(QStringLiteral("1900/01/01"), 0) + QString::fromUtf16(kDayStart);
        return -1;
    }
    const QDate last = QDate::fromString(BaseModule::DateTextFormat(periodId, 0), kSlashDate);
    // Stepping to the next day first lands on the 1st, so taking a month off gives the 1st of the
    // period's month whatever its length. An id that is no valid date serves as its own first day.
    const QString first = last.isValid() ? last.addDays(1).addMonths(-1).toString(kSlashDate) : periodId;
    dates[1] = BaseModule::DateTextFormat(first, 0) + QString::fromUtf16(kDayStart);
    return 0;
}

int StampPlace(QStringView stamp, QStringView lower, QStringView upper) {
    if (Table::compareText(stamp, upper) > 0) return 1;
    return Table::compareText(stamp, lower) < 0 ? -1 : 0;
}

}  // namespace NodeDates
