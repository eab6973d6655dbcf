/*
 * Turns typed numbers into dates counted back from a given day and into bounded values for the
 * opener. RangeDateLabels builds both labels through RangeDateText, and RangeValuesOf reads each
 * field through RangeNumber.
 */
#include "settings/range/range_set.h"

#include "foundation/channel/qor_module.h"
#include "foundation/text/base_dates.h"

namespace RangeSetModule {

qint16 RangeSetResult = 0;
QList<qint16> RangeSetValues;

int RangeNumber(const QString& text) { return QOR_Module::LeadingNumber(text.trimmed()); }

QString RangeDateText(const QString& unit, QDate today, qint64 back) {
    QDate day;
    // addMonths stops at the end of a shorter month: 31 March less one month is the last day of
    // February.
    if (unit == kUnitMonths) day = today.addMonths(int(-back));
    else if (unit == QLatin1String("ww")) day = today.addDays(-7 * back);
    else if (unit == QLatin1String("q")) day = today.addMonths(int(-3 * back));
    else if (unit == QLatin1String("yyyy")) day = today.addYears(int(-back));
    else day = today.addDays(-back);
    const QString text = day.toString(QStringLiteral("yyyy/MM/dd"));
    return BaseModule::DateTextFormat(text, unit == kUnitMonths ? 2 : 128);
}

RangeLabels RangeDateLabels(const QString& unit, QDate today, int fieldCount, int first, int second) {
    RangeLabels labels;
    labels.first = RangeDateText(unit, today, first) + (fieldCount == 1 ? kSingleSuffix : QString());
    // The first day counts as part of the length, hence the 1 taken off: first 10 and second 3
    // reach back 12 days.
    labels.second = RangeDateText(unit, today, qint64(second) + first - 1);
    return labels;
}

QList<qint16> RangeValuesOf(const QList<QString>& typed) {
    QList<qint16> values;
    // Bounding to 999 before the cast keeps the number within qint16; an empty second field
    // becomes 1.
    for (qsizetype i = 0; i < typed.size(); ++i)
        values.append(qint16(qBound(i == 0 ? 0 : 1, RangeNumber(typed[i]), 999)));
    return values;
}

}  // namespace RangeSetModule
