// The mailbox window's chart menu: the captions of its unit entries, and the
// statistics chart's request for the node whose list is shown, chosen by the
// node's fixed ancestor.
#pragma once

#include "settings/chart/chart_count.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class FolderTree;
class Table;

namespace ChartMenu {

// "日単位[30日間]", "週単位[15週間]", "月単位[12ヶ月]" for the counts of days,
// weeks and months.
QStringList MakeChartMenu(const std::array<int, 3>& unitCounts);

// What the request is made from: the shown node, the shown list (its first
// selected row gives an entity's id and title), and the day range of the
// date-range nodes.
struct ChartSource {
    const FolderTree* tree = nullptr;
    int shownNode = 0;
    const Table* shownList = nullptr;
    QDate rangeOldest;
    QDate rangeNewest;
};

// The request for the unit of a menu entry (0 days, 1 weeks, 2 months, 3 the
// fixed range); none for a node that cannot be charted.
std::optional<ChartModule::ChartRequest> ChartRequestFor(const ChartSource& source, int unit);

}  // namespace ChartMenu
