/*
 * Shows counted mail as a bar chart in a single shared window. ShowChart hands the request to that
 * window and calls mStart, which counts into counts_ and then draws. Drawing, status texts and bar
 * clicks work from counts_, so a change of display mode redraws without counting again. Closing
 * saves the mode and the window place, and the window then deletes itself.
 */
#include "settings/ui/chart_form.h"

#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_store.h"
#include "foundation/ui/form_place.h"
#include "settings/chart/chart_pick.h"
#include "settings/chart/chart_texts.h"
#include "settings/windows/settings_windows.h"
#include "store/tree/tree_nodes.h"
#include "store/tree/tree_window.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPointer>
#include <QRadioButton>
#include <QStatusBar>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

// Becomes null by itself when the window is deleted on close, so the next ShowChart creates a new
// one.
QPointer<ChartForm> g_chartForm;

// Rule 0 and rule 6 ask the mailbox window.
ChartModule::ChartSelection MailboxWindowSelection() {
    ChartModule::ChartSelection selection;
    // Both rules look up the window's tree and list at each call and keep no pointer, so they
    // follow later changes there. When the tree or list is null, the answer is false.
    selection.keyInside = [](const QString& treeKey, const QString& folderKey) {
        const FolderTree* tree = TreeModule::Window().tree();
        return tree && TreeModule::IsKeyInside(*tree, treeKey, folderKey) == -1;
    };
    selection.inShownList = [](const QString& msid) {
        const Table* list = TreeModule::Window().shownList();
        return list && LVBaseModule::FindRow(*list, MailRow::kMessageId, msid, 0) > 0;
    };
    return selection;
}

// ３次元 has no rotating view in Qt Charts: its bars are shaded for depth.
QBrush ChartBarBrush(const QColor& colour, int displayMode) {
    if (displayMode == 0) return QBrush(colour);
    QLinearGradient shade(0, 0, 1, 0);
    // ObjectMode makes the coordinates 0 to 1 span the painted shape, so each bar gets the full
    // run from light to dark whatever its width.
    shade.setCoordinateMode(QGradient::ObjectMode);
    shade.setColorAt(0, colour.lighter(150));
    shade.setColorAt(0.6, colour);
    shade.setColorAt(1, colour.darker(170));
    return QBrush(shade);
}

}  // namespace

ChartForm* ChartForm::ShowChart(const ChartModule::ChartRequest& request) {
    if (!g_chartForm) g_chartForm = new ChartForm;
    // The request must be in place before mStart, which counts from it.
    g_chartForm->request = request;
    g_chartForm->mStart();
    return g_chartForm;
}

ChartForm* ChartForm::Current() { return g_chartForm; }

ChartForm::ChartForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("ChartForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ChartTexts::kFormCaption);
    selection = MailboxWindowSelection();

    MSChart1 = new QChartView(this);
    MSChart1->setRenderHint(QPainter::Antialiasing);
    auto* modes = new QButtonGroup(this);
    auto* optionRow = new QHBoxLayout;
    const QString captions[2] = {ChartTexts::kTwoD, ChartTexts::kThreeD};
    for (int i = 0; i < 2; ++i) {
        TypeOption[i] = new QRadioButton(captions[i], this);
        modes->addButton(TypeOption[i], i);
        optionRow->addWidget(TypeOption[i]);
    }
    optionRow->addStretch();
    StatusBar1 = new QStatusBar(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addLayout(optionRow);
    layout->addWidget(MSChart1, 1);
    layout->addWidget(StatusBar1);

    // A stored value other than 1 becomes 0, so the mode can serve as an index into the two
    // TypeOption buttons.
    displayMode_ = int(SettingsStore::GetNumberSetting(SettingsNames::kAppOstrel, ChartTexts::kSection,
                                                       ChartTexts::kKeyDisplayMode, 0)) == 1 ? 1 : 0;
    TypeOption[displayMode_]->setChecked(true);
    connect(modes, &QButtonGroup::idClicked, this, &ChartForm::setDisplayMode);

    resize(720, 480);
    BaseModule::FormPlaceLoad(this, 1, 0);
    SettingsWindows::ChartFormLoaded = -1;
    // g_chartForm is read when the closer is called. During this constructor ShowChart has not
    // assigned it yet, so a pointer taken here would be null.
    SettingsWindows::SetChartFormCloser([] {
        if (g_chartForm) g_chartForm->close();
    });
}

ChartForm::~ChartForm() {
    // A form that is not the shared one must leave the flag and the closer alone while the shared
    // window still exists.
    if (g_chartForm == this || !g_chartForm) {
        SettingsWindows::ChartFormLoaded = 0;
        SettingsWindows::SetChartFormCloser({});
    }
}

void ChartForm::closeEvent(QCloseEvent* event) {
    SettingsStore::SaveNumberSetting(SettingsNames::kAppOstrel, ChartTexts::kSection, ChartTexts::kKeyDisplayMode,
                                     displayMode_);
    BaseModule::FormPlaceSave(this);
    counts_ = {};
    event->accept();
}

// The count comes first because draw and the status text both read counts_. The wait cursor is set
// and restored within this call, so each override has its matching restore.
void ChartForm::mStart() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    counts_ = ChartModule::ChartCount(request, selection);
    draw();
    statusBarMsgSet(2, 0);
    show();
    raise();
    QApplication::restoreOverrideCursor();
}

void ChartForm::setDisplayMode(int mode) {
    displayMode_ = mode == 1 ? 1 : 0;
    // setChecked does not emit idClicked, so this does not call back into setDisplayMode. It
    // matters when the mode is set by code and not by a click.
    if (!TypeOption[displayMode_]->isChecked()) TypeOption[displayMode_]->setChecked(true);
    draw();
}

// Builds a complete new chart each time and swaps it in at the end, so no old series or axes need
// to be removed.
void ChartForm::draw() {
    auto* chart = new QChart;
    chart->setTitle(counts_.title);
    auto* series = new QBarSeries(chart);
    const QStringList names = counts_.seriesNames();
    for (int s = 0; s < counts_.seriesCount(); ++s) {
        auto* set = new QBarSet(names.value(s), series);
        const QColor colour = QColor::fromRgb(ChartTexts::kSeriesColours[size_t(s)]);
        set->setBrush(ChartBarBrush(colour, displayMode_));
        set->setPen(QPen(colour.darker(140)));
        // counts_ numbers its rows from 1, the value lists from 0: row 1 is value(0). value()
        // gives 0 for a row beyond the list, so every set gets as many bars as there are labels.
        for (int row = 1; row <= counts_.rowCount(); ++row) set->append(counts_.counts[size_t(s)].value(row - 1));
        // Qt reports the bar from 0, while pointPicked counts from 1: the first bar of the first
        // set arrives as series 1, point 1.
        connect(set, &QBarSet::clicked, this, [this, s](int index) { pointPicked(s + 1, index + 1); });
        series->append(set);
    }
    chart->addSeries(series);
    QStringList labels;
    for (int row = 1; row <= counts_.rowCount(); ++row) labels << counts_.rowLabel(row);
    auto* rows = new QBarCategoryAxis(chart);
    rows->append(labels);
    // Up to 6 labels stay level; from 7 on they are turned upright to fit beside each other.
    rows->setLabelsAngle(counts_.rowCount() > 6 ? -90 : 0);
    // An axis has to belong to the chart before the series can be attached to it.
    chart->addAxis(rows, Qt::AlignBottom);
    series->attachAxis(rows);
    auto* values = new QValueAxis(chart);
    values->setLabelFormat(QStringLiteral("%d"));
    int highest = 0;
    for (int s = 0; s < counts_.seriesCount(); ++s)
        for (int v : counts_.counts[size_t(s)]) highest = std::max(highest, v);
    // With no mail at all highest is 0, and the 1 keeps the axis from having an empty range.
    values->setRange(0, std::max(highest, 1));
    values->applyNiceNumbers();
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    chart->legend()->setAlignment(Qt::AlignTop);
    // setChart hands the former chart back to the caller without deleting it, so it is kept here
    // and deleted once the view no longer uses it.
    QChart* old = MSChart1->chart();
    MSChart1->setChart(chart);
    delete old;
}

QString ChartForm::statusBarMsgSet(int series, int point) {
    StatusBar1->showMessage(counts_.statusText(series, point));
    return counts_.pointDescription(point);
}

void ChartForm::pointPicked(int series, int point) {
    statusBarMsgSet(series, point);
    ChartModule::ChartPick(counts_, series, point);
}
