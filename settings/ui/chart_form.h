// The statistics chart window: received and sent mail per period as bars;
// a picked bar lists its mails in the pop-up notifier. One window, kept
// open between requests; each request recounts and redraws it.
#pragma once

#include "settings/chart/chart_count.h"

#include <QWidget>

class QChartView;
class QRadioButton;
class QStatusBar;

class ChartForm : public QWidget {
    Q_OBJECT
public:
    // The mailbox window's chart menu calls this: opens the window (or
    // takes the open one), counts as the request says and shows it.
    static ChartForm* ShowChart(const ChartModule::ChartRequest& request);
    // The open window, null when none.
    static ChartForm* Current();

    explicit ChartForm(QWidget* parent = nullptr);
    ~ChartForm() override;

    // Properties set before mStart; the selection defaults to the mailbox
    // window's tree and shown list.
    ChartModule::ChartRequest request;
    ChartModule::ChartSelection selection;

    // Counts, draws and shows the window.
    void mStart();
    // Sets the status bar for series s and point p; returns the point's
    // description.
    QString statusBarMsgSet(int series, int point);
    // The chart's point event: status text, then the mails of the bar to the
    // pop-up notifier.
    void pointPicked(int series, int point);

    const ChartModule::ChartCounts& counts() const { return counts_; }
    int displayMode() const { return displayMode_; }
    void setDisplayMode(int mode);

    QChartView* MSChart1 = nullptr;
    QRadioButton* TypeOption[2] = {nullptr, nullptr};
    QStatusBar* StatusBar1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void draw();

    ChartModule::ChartCounts counts_;
    int displayMode_ = 0;
};
