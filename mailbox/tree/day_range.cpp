/*
 * Turns day offsets and packed-month ids into day ranges, and a range into two text bounds for
 * stamps; text order matches time order because the zero-padded fields run from year down to
 * second.
 */
#include "mailbox/tree/day_range.h"

namespace {

const QString kDayRangeDateForm = QStringLiteral("yyyy/MM/dd");

}  // namespace

DayRange ShownDays(const QDate& today, int start, int length) {
    // Today 2024/05/10 with start 0 and length 7 gives 05/04 to 05/10.
    return {today.addDays(1 - length - start), today.addDays(-start)};
}

DayRange PackedPeriodDays(const QString& periodId, bool oldestNode) {
    const QDate last = QDate::fromString(periodId, kDayRangeDateForm);
    if (!last.isValid()) return {};
    if (oldestNode) return {QDate(1900, 1, 1), last};
    // Stepping to the next day first handles short months: 2023/02/28 becomes 03/01, then 02/01.
    return {last.addDays(1).addMonths(-1), last};
}

StampInterval::StampInterval(const DayRange& days)
    : lower_(days.oldest.toString(kDayRangeDateForm) + QStringLiteral(" 00:00:00")),
      upper_(days.newest.toString(kDayRangeDateForm) + QStringLiteral(" 23:59:59")) {}

bool StampInterval::isAfter(QStringView stamp) const { return stamp.compare(upper_, Qt::CaseInsensitive) > 0; }
bool StampInterval::isBefore(QStringView stamp) const { return stamp.compare(lower_, Qt::CaseInsensitive) < 0; }
