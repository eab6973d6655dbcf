// Counting mail for the statistics chart: received and sent mail of boxes 0
// to 5 per day, week, month or day of a fixed range, each period split into
// all mail and the mail that meets the selection rule of the chosen node.
// Windowless; the chart window draws what this gives.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class Table;

namespace ChartModule {

// The period units, as the chart menu orders its entries.
enum ChartUnit : qint16 { kUnitDays = 0, kUnitWeeks = 1, kUnitMonths = 2, kUnitRange = 3 };
// Which mail is counted.
enum ChartKind : qint16 { kKindReceived = 0, kKindSent = 1, kKindBoth = 2 };

// What the opener sets before a start.
struct ChartRequest {
    qint32 mode = 0;         // mSetChartMode: the selection rule
    qint16 range = 0;        // mSetChartRange: ChartUnit
    qint16 kind = 0;         // mSetChartKind: ChartKind
    QString treeKey;         // mSetChartTreeKey
    QString subTreeKey;      // mSetChartSubTreeKey
    QString id;              // mSetChartID
    QString title;           // mSetChartTitle(0)
    QString rangeLast;       // mSetChartRangeValue st: "yyyy/mm/dd 23:59:59"
    QString rangeFirst;      // mSetChartRangeValue et: "yyyy/mm/dd 00:00:00"
};

// What only the mailbox window knows: whether a folder key is the tree key's
// node or lies below it (rule 0), and whether a mail is in the list it shows
// (rule 6). An empty function answers no.
struct ChartSelection {
    std::function<bool(const QString& treeKey, const QString& folderKey)> keyInside;
    std::function<bool(const QString& msid)> inShownList;
};

// One counted mail behind a bar.
struct ChartEntry {
    QString msid;
    int period = 0;  // 0 = the newest
};

struct ChartCounts {
    QString title;
    qint16 unit = 0;
    qint16 kind = 0;
    int count = 0;                      // periods before the newest one; rows = count + 1
    QDate base;                         // the newest period's day (its month for months)
    std::array<QList<int>, 4> counts;   // per series, per period 0..count
    std::array<int, 4> totals{};
    std::array<QList<ChartEntry>, 4> lists;

    int seriesCount() const { return kind == kKindBoth ? 4 : 2; }
    int rowCount() const { return count + 1; }
    // Series names 1..seriesCount().
    QStringList seriesNames() const;
    // The label of row 1..rowCount() (row 1 the newest).
    QString rowLabel(int row) const;
    // The status text for series s (1-based) and point p (0: the totals).
    QString statusText(int series, int point) const;
    // Title 0, then "-" and the row label for p > 0.
    QString pointDescription(int point) const;
};

// The boxes are read as registered (TableList 0 to 5); today is the
// station's clock date unless given.
ChartCounts ChartCount(const ChartRequest& request, const ChartSelection& selection, QDate today = {});

// The selection rules by their mSetChartMode value.
namespace ChartRules {
constexpr qint32 kFolder = 0, kUser = 1, kDeleted = 2, kPacked = 3, kAcount = 4, kAlways = 5, kShownList = 6,
                 kAcountList = 11, kUserList = 12;
}

}  // namespace ChartModule
