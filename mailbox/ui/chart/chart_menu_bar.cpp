/*
 * Offers three charts by period unit and one for the fixed range of the open node. The unit
 * captions follow the counts in the settings and are rebuilt when these change, while the range
 * entry is asked for again each time the menu is about to show. A chosen entry is turned into a
 * request and passed to the chart hook.
 */
#include "mailbox/ui/chart/chart_menu_bar.h"

#include "foundation/ui/msg_out_module.h"
#include "mailbox/frame/tree_form.h"
#include "settings/chart/chart_periods.h"
#include "settings/chart/chart_texts.h"

ChartMenuBar::ChartMenuBar(Links links, const TreeFormHooks& hooks, TreeFormSettings& settings, QWidget* parent)
    : QMenu(QStringLiteral("ﾁｬｰﾄ(&C)"), parent), links_(std::move(links)), hooks_(hooks), settings_(settings) {
    setObjectName(QStringLiteral("M_C"));
    for (int unit = 0; unit < 4; ++unit) {
        chart_[size_t(unit)] = addAction(QString(), this, [this, unit] { chartClick(unit); });
        chart_[size_t(unit)]->setObjectName(QStringLiteral("M_C_Chart%1").arg(unit));
    }
    addSeparator();
    addAction(QStringLiteral("設定"), this, [this] { setClick(); })->setObjectName(QStringLiteral("M_C_Set"));
    connect(this, &QMenu::aboutToShow, this, &ChartMenuBar::rangeEntrySet);
    MakeChartMenu();
    rangeEntrySet();
}

void ChartMenuBar::MakeChartMenu() {
    const QStringList captions = ChartMenu::MakeChartMenu(settings_.chartUnitCounts);
    for (int unit = 0; unit < 3; ++unit) chart_[size_t(unit)]->setText(captions[unit]);
}

void ChartMenuBar::rangeEntrySet() {
    // Without a link the defaults apply: the unit entries are shown and the range entry is hidden.
    const ChartRangeEntry entry = links_.rangeEntry ? links_.rangeEntry() : ChartRangeEntry{};
    for (int unit = 0; unit < 3; ++unit) chart_[size_t(unit)]->setVisible(entry.othersShown);
    chart_[3]->setVisible(entry.fixedShown);
    chart_[3]->setText(entry.caption);
}

void ChartMenuBar::chartClick(int unit) {
    const std::optional<ChartModule::ChartRequest> request =
        ChartMenu::ChartRequestFor(links_.source ? links_.source() : ChartMenu::ChartSource{}, unit);
    // An empty request means no chart can be made from this source, so the user gets a message
    // instead.
    if (!request) {
        MsgOutModule::MsgOk(ChartTexts::kNoChartRule, 3, 0, 1);
        return;
    }
    if (hooks_.openChart) hooks_.openChart(*request);
}

void ChartMenuBar::setClick() {
    // A missing hook or a false result leaves counts and captions untouched.
    if (!hooks_.chartSettings || !hooks_.chartSettings()) return;
    const ChartPeriodCounts& periods = ChartModule::ChartPeriods();
    // The counts must be copied before the captions are made, since those are built from
    // settings_.
    settings_.chartUnitCounts = {periods.days, periods.weeks, periods.months};
    MakeChartMenu();
}
