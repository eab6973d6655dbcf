// The mailbox window's menu "ﾁｬｰﾄ(&C)": the day, week and month charts and the
// fixed range of the shown node, and the chart settings.
#pragma once

#include "mailbox/chart/chart_menu.h"
#include "mailbox/tree/mailbox_folder_tree.h"

#include <QMenu>

#include <array>
#include <functional>

struct TreeFormHooks;
struct TreeFormSettings;

class ChartMenuBar : public QMenu {
    Q_OBJECT
public:
    struct Links {
        // The shown node and list, and the range of the date-range nodes.
        std::function<ChartMenu::ChartSource()> source;
        // The fixed-range entry for the shown node.
        std::function<ChartRangeEntry()> rangeEntry;
    };
    ChartMenuBar(Links links, const TreeFormHooks& hooks, TreeFormSettings& settings, QWidget* parent);

    // The captions of the unit entries from the settings' counts.
    void MakeChartMenu();
    // Click of an entry: 0 days, 1 weeks, 2 months, 3 the fixed range.
    void chartClick(int unit);
    // Click of "設定".
    void setClick();

    QAction* chartAction(int unit) const { return chart_[size_t(unit)]; }

private:
    void rangeEntrySet();

    Links links_;
    const TreeFormHooks& hooks_;
    TreeFormSettings& settings_;
    std::array<QAction*, 4> chart_{};
};
