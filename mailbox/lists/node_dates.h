// The date arithmetic of the range and period nodes: the days a range node
// covers and the stamps that bound a period of packed mail. Also read by the
// range nodes' captions and the chart menu.
#pragma once

#include <QString>

#include <array>

namespace NodeDates {

constexpr const char16_t* kDayStart = u" 00:00:00";
constexpr const char16_t* kDayEnd = u" 23:59:59";

// dates[0] the newest day of the range, dates[1] the oldest, each formatted
// by BaseModule::DateTextFormat with dateMode; range[0] is how many days back
// the range ends ("メール開始日"), range[1] how many days it spans ("メール終了日").
void RangeDatesGet(std::array<QString, 2>& dates, const std::array<int, 2>& range, int dateMode);

// dates[0] the last stamp of the period, dates[1] its first: the period node
// with id periodId (the last day of a month) covers that whole month; the
// oldest period (periodId equal to oldestId) reaches back to 1900. -1 for the
// oldest, else 0.
int PackedRangeGet(std::array<QString, 2>& dates, const QString& periodId, const QString& oldestId);

// Where a mail stamped `stamp` stands against the bounds "lower" and "upper"
// of a range (both included: a mail of the range's last second belongs to
// it): -1 older than lower, 0 inside, 1 newer than upper.
int StampPlace(QStringView stamp, QStringView lower, QStringView upper);

}  // namespace NodeDates
