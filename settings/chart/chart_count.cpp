/*
 * Counts mail into periods by walking the registered boxes once. ChartCount first fixes the base
 * day and the number of periods, then gives each dated mail an age, 0 being the newest period, and
 * adds it to up to two neighbouring series: all mail of its direction, and the mail that also
 * meets the selection rule. Counts, totals and lists are raised together, so a bar's height equals
 * the number of its list entries. The ChartCounts methods turn series and rows back into texts and
 * rely on the same base and series order.
 */
#include "settings/chart/chart_count.h"

#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/base_dates.h"
#include "foundation/text/station_clock.h"
#include "settings/chart/chart_periods.h"
#include "settings/chart/chart_texts.h"

namespace ChartModule {

namespace {

// Limits the periods before the newest one, so a chart has at most 1000 rows.
constexpr int kMaxPeriods = 999;

// Reads the leading "y/m/d" of a date cell without building texts; other
// forms go through the shared date reader.
QDate chartDayOf(QStringView text) {
    // "2024/03/05 10:20" stops at the space with 2024, 3 and 5. digits counts within the current
    // part, and a fifth digit ends the scan before the number can grow further.
    int parts[3] = {0, 0, 0};
    int part = 0;
    int digits = 0;
    for (QChar c : text) {
        if (c.isDigit() && c.unicode() < 128) {
            parts[part] = parts[part] * 10 + (c.unicode() - '0');
            if (++digits > 4) break;
        } else if ((c == QLatin1Char('/') || c == QLatin1Char('-')) && digits > 0 && part < 2) {
            ++part;
            digits = 0;
        } else {
            break;
        }
    }
    // Years below 100, incomplete dates and impossible days such as 2024/02/30 are not taken from
    // the quick scan but go on to the shared reader.
    if (part == 2 && digits > 0 && parts[0] > 99) {
        const QDate day(parts[0], parts[1], parts[2]);
        if (day.isValid()) return day;
    }
    const QString formatted = BaseModule::DateTextFormat(text.trimmed().toString(), 0);
    // Text that does not come out in this form gives an invalid QDate, which the callers test for.
    return QDate::fromString(formatted, QStringLiteral("yyyy/MM/dd"));
}

// The id of a tree key: the text after its two-letter prefix and "-".
QString chartKeyId(const QString& key) { return key.mid(3); }

// treeKeyId is the request's tree key without its prefix, cut once by the caller. An unknown mode
// matches nothing, so only the all-mail series fill.
bool meetsRule(const ChartRequest& request, const ChartSelection& selection, const QString& treeKeyId,
               const TableRow& row, int box) {
    switch (request.mode) {
        case ChartRules::kFolder: {
            const QStringView folder = row.cellView(MailRow::kTreeInfo);
            // A mail without a folder key belongs to the node only when the tree key and the
            // sub-tree key are the same.
            if (folder.isEmpty()) return request.treeKey == request.subTreeKey;
            return selection.keyInside && selection.keyInside(request.treeKey, folder.toString());
        }
        case ChartRules::kUser: return row.cellView(MailRow::kUserInfo) == treeKeyId;
        case ChartRules::kDeleted: return box == MailBoxes::kDeleted;
        case ChartRules::kPacked: return box == MailBoxes::kPacked;
        case ChartRules::kAcount: return row.cellView(MailRow::kMasterAcountId) == treeKeyId;
        case ChartRules::kAlways: return true;
        case ChartRules::kShownList:
            return selection.inShownList && selection.inShownList(row.cellView(MailRow::kMessageId).toString());
        case ChartRules::kAcountList: return row.cellView(MailRow::kMasterAcountId) == request.id;
        case ChartRules::kUserList: return row.cellView(MailRow::kUserInfo) == request.id;
        default: return false;
    }
}

// Boxes 4 and 5 hold mail of both directions: 状態 0 or 1 is received.
bool isReceived(const TableRow& row, int box) {
    // The two tests depend on the numeric order of the boxes. Further down, an empty or
    // non-numeric state reads as 0 and so counts as received.
    if (box <= MailBoxes::kReceived) return true;
    if (box <= MailBoxes::kSent) return false;
    const int state = row.cellView(MailRow::kState).trimmed().toInt();
    return state == 0 || state == 1;
}

// Gives the periods before the newest one. A range from 03/01 to 03/10 gives 9, hence ten rows; a
// reversed or unreadable range gives 0, hence one row.
int periodCountOf(const ChartRequest& request, QDate first, QDate last) {
    const ChartPeriodCounts& periods = ChartPeriods();
    qint64 count = 0;
    switch (request.range) {
        case kUnitDays: count = periods.days; break;
        case kUnitWeeks: count = periods.weeks; break;
        case kUnitMonths: count = periods.months; break;
        default: count = first.isValid() && last.isValid() ? first.daysTo(last) : 0; break;
    }
    return int(qBound<qint64>(0, count, qint64(kMaxPeriods)));
}

}  // namespace

// The order must match the series that ChartCount fills: all mail before matching mail, and
// received before sent when both are counted.
QStringList ChartCounts::seriesNames() const {
    switch (kind) {
        case kKindBoth: return {ChartTexts::kAllReceived, title, ChartTexts::kAllSent, title};
        case kKindSent: return {ChartTexts::kAllSent, title};
        default: return {ChartTexts::kAllReceived, title};
    }
}

// Row 1 is the base itself. A week is labelled by its newest day: with base 2024/03/20, row 2
// reads 2024/03/13 and covers 03/07 to 03/13.
QString ChartCounts::rowLabel(int row) const {
    const int back = row - 1;
    switch (unit) {
        case kUnitMonths: return base.addMonths(-back).toString(QStringLiteral("yyyy/MM"));
        case kUnitWeeks: return base.addDays(-7 * qint64(back)).toString(QStringLiteral("yyyy/MM/dd"));
        default: {
            const QString day = base.addDays(-back).toString(QStringLiteral("yyyy/MM/dd"));
            return day + QLatin1Char('[') + BaseModule::WeekdayTextGet(day) + QLatin1Char(']');
        }
    }
}

QString ChartCounts::pointDescription(int point) const {
    return point > 0 ? title + QLatin1Char('-') + rowLabel(point) : title;
}

QString ChartCounts::statusText(int series, int point) const {
    if (series < 1 || series > 4) return pointDescription(point);
    // whole is the index of the all-mail series in the pair. With totals 40, 10, 20 and 5, series
    // 3 at point 0 shows [20] [5/20]. A point past the last period reads as 0.
    const int whole = series <= 2 ? 0 : 2;
    const int value = point > 0 ? counts[size_t(series - 1)].value(point - 1) : totals[size_t(series - 1)];
    return pointDescription(point) + QStringLiteral(" ＝ [") + QString::number(value) + QStringLiteral("] [") +
           QString::number(totals[size_t(whole + 1)]) + QLatin1Char('/') + QString::number(totals[size_t(whole)]) +
           QLatin1Char(']');
}

ChartCounts ChartCount(const ChartRequest& request, const ChartSelection& selection, QDate today) {
    ChartCounts result;
    result.title = request.title;
    result.unit = request.range;
    result.kind = request.kind;
    const QDate first = chartDayOf(request.rangeFirst);
    const QDate last = chartDayOf(request.rangeLast);
    result.count = periodCountOf(request, first, last);

    const QString treeKeyId = chartKeyId(request.treeKey);
    if (!today.isValid()) today = StationClock::Now().date();
    QDate base = today;
    if (request.range == kUnitRange) {
        // If the last day is unreadable, the count is already 0, so the chart shows today alone.
        base = last.isValid() ? last : today;
    } else if (request.mode == ChartRules::kPacked && treeKeyId.count(QLatin1Char('/')) >= 2) {
        // A month node of 圧縮保存 charts back from its own month.
        const QDate node = chartDayOf(treeKeyId);
        if (node.isValid()) base = node;
    }
    if (request.range == kUnitMonths) base = QDate(base.year(), base.month(), 1);
    result.base = base;
    // Needs result.count to be set, since rowCount() derives from it. The extra row lets an age
    // equal to count be used as an index below.
    for (auto& counts : result.counts) counts.fill(0, result.rowCount());

    for (int box = MailBoxes::kReceive; box <= MailBoxes::kDeleted; ++box) {
        const Table* table = TableList(box);
        if (!table) continue;
        for (int r = 1; r <= table->rowCount(); ++r) {
            const TableRow& row = *table->row(r);
            const bool received = isReceived(row, box);
            if (request.kind != kKindBoth && request.kind != (received ? kKindReceived : kKindSent)) continue;
            const QStringView dateCell = row.cellView(MailRow::kDate);
            // Tested before parsing, so a blank date never reaches the shared date reader.
            if (dateCell.trimmed().isEmpty()) continue;
            const QDate day = chartDayOf(dateCell);
            if (!day.isValid()) continue;
            qint64 age = 0;
            if (request.range == kUnitMonths) {
                // Days play no part here: base 2024/03 and a mail of 2023/12 give 12 * 1 + (3 -
                // 12) = 3.
                age = 12 * qint64(base.year() - day.year()) + (base.month() - day.month());
            } else {
                age = day.daysTo(base);
                // A mail newer than the base day is in no period, weeks included.
                if (age >= 0 && request.range == kUnitWeeks) age /= 7;
            }
            if (age < 0 || age > result.count) continue;
            const int whole = (request.kind == kKindBoth && !received) ? 2 : 0;
            const ChartEntry entry{row.cellView(MailRow::kMessageId).toString(), int(age)};
            // The first pass counts the mail among all mail, the second only if it meets the rule.
            // With both directions charted, a sent mail goes to indexes 2 and 3.
            for (int s = whole; s <= whole + 1; ++s) {
                if (s == whole + 1 && !meetsRule(request, selection, treeKeyId, row, box)) break;
                ++result.counts[size_t(s)][age];
                ++result.totals[size_t(s)];
                result.lists[size_t(s)].append(entry);
            }
        }
    }
    return result;
}

}  // namespace ChartModule
