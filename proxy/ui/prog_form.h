// The progress window "進行状況": two bars driven by hidden counter labels,
// a hidden start button that shows it, and Esc that asks to cancel.
#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

// The count a bar shows for a counter label (caption = count, tag = total).
struct BarState {
    int minimum = 0;
    int maximum = 1;
    int value = 0;
};
BarState BarAfterLabelChange(const BarState& bar, const QString& caption, const QString& tag);

class ProgForm : public QWidget {
    Q_OBJECT
public:
    explicit ProgForm(QWidget* parent = nullptr);
    ~ProgForm() override;

    QLabel* Label1;
    QLabel* Label2;
    QProgressBar* ProgressBar1[2];
    QPushButton* Start_Com;

    // The hidden counter labels: text = count, tag = total.
    QString getLabelCaption(int i) const { return caption_[i]; }
    QString getLabelTag(int i) const { return tagText_[i]; }
    void setGetLabelCaption(int i, const QString& caption);
    void setGetLabelTag(int i, const QString& tag) { tagText_[i] = tag; }

    // The window's tag: its instance number.
    QString tag;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void startClicked();
    QString caption_[2];
    QString tagText_[2];
};

namespace ProgressWindows {

// -1 after Esc in a progress window.
extern qint16 CancelFlag;
// Entry n - 1 is 1 while the window of instance number n is shown.
extern qint16 ProgressOpen[2];
// The second instance the progress operations use (null when unloaded).
ProgForm* Second();
ProgForm* LoadSecond();
void UnloadSecond();


// The second progress window for long runs; "only in status mode" non-zero
// acts only when 状況表示モード is 1.
void ProgressStart(const QString& total, const QString& caption, int onlyInStatusMode);
void ProgressStep(int ignored, const QString& text, int onlyInStatusMode);
void ProgressEnd();
// -1 when the user pressed Esc and answers yes to stopping the work.
int CancelAskChk();

}  // namespace ProgressWindows
