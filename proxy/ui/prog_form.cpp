/*
 * Drives a progress window through counter texts: setting a caption moves the bar to the caption's
 * leading number, and a count of 0 also takes the range from the tag. ProgressStart loads the one
 * shared window, sets the total before the count and shows it through the hidden button.
 * ProgressStep counts on from the stored caption, and ProgressEnd deletes the window. Esc only
 * sets CancelFlag, which a running job notices by calling CancelAskChk.
 */
#include "proxy/ui/prog_form.h"

#include "foundation/channel/qor_module.h"
#include "foundation/settings/settings_store.h"
#include "foundation/ui/form_place.h"
#include "foundation/ui/msg_out_module.h"
#include "proxy/core/proxy_settings_names.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

// Only a count of 0 reads the total again: caption "0" with tag "12" gives the range 0 to 12, and
// a tag without a positive number gives 0 to 1. Other counts keep the old range and are cut to its
// maximum, so "15" on that bar shows 12.
BarState BarAfterLabelChange(const BarState& bar, const QString& caption, const QString& tag) {
    BarState b = bar;
    int count = QOR_Module::LeadingNumber(caption);
    if (count == 0) {
        b.minimum = 0;
        const int total = QOR_Module::LeadingNumber(tag);
        b.maximum = total > 0 ? total : 1;
    }
    if (count > b.maximum) count = b.maximum;
    b.value = count;
    return b;
}

ProgForm::ProgForm(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("ProgForm"));
    setWindowTitle(QStringLiteral("進行状況"));
    setStyleSheet(QStringLiteral("ProgForm { background-color: #c0ffc0; }"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("タイトル"), this);
    Label2 = new QLabel(QStringLiteral("????" "/????"), this);
    Label2->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    for (QProgressBar*& bar : ProgressBar1) {
        bar = new QProgressBar(this);
        bar->setRange(0, 1);
        bar->setValue(0);
        bar->setTextVisible(false);
        layout->addWidget(bar);
    }
    Start_Com = new QPushButton(QStringLiteral("Start"), this);
    Start_Com->hide();
    connect(Start_Com, &QPushButton::clicked, this, &ProgForm::startClicked);
    BaseModule::FormPlaceLoad(this, 0, 0);
}

ProgForm::~ProgForm() {
    BaseModule::FormPlaceSave(this);
    const int n = QOR_Module::LeadingNumber(tag);
    // Instance numbers start at 1 and the array at 0; a window whose tag was never set has no
    // entry to clear.
    if (n >= 1 && n <= 2) ProgressWindows::ProgressOpen[n - 1] = 0;
}

void ProgForm::setGetLabelCaption(int i, const QString& caption) {
    caption_[i] = caption;
    QProgressBar* bar = ProgressBar1[i];
    const BarState b = BarAfterLabelChange({bar->minimum(), bar->maximum(), bar->value()}, caption,
                                           tagText_[i]);
    bar->setRange(b.minimum, b.maximum);
    bar->setValue(b.value);
}

void ProgForm::startClicked() {
    const int n = QOR_Module::LeadingNumber(tag);
    if (n >= 1 && n <= 2) ProgressWindows::ProgressOpen[n - 1] = 1;
    show();
}

void ProgForm::keyPressEvent(QKeyEvent* event) {
    // Esc only asks the running job to stop; the window stays.
    if (event->key() == Qt::Key_Escape) {
        ProgressWindows::CancelFlag = -1;
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

namespace ProgressWindows {

qint16 CancelFlag = 0;
qint16 ProgressOpen[2] = {0, 0};

namespace {
// Turns null by itself when the window is deleted, so LoadSecond then makes a new one.
QPointer<ProgForm> second;
}

ProgForm* Second() { return second.data(); }

ProgForm* LoadSecond() {
    if (!second) second = new ProgForm;
    return second.data();
}

// The delete runs the destructor at once, which saves the window's place and clears its open mark.
// With nothing loaded it deletes null, which does nothing.
void UnloadSecond() { delete second.data(); }

namespace {

bool Allowed(int onlyInStatusMode) {
    if (onlyInStatusMode == 0) return true;
    return SettingsStore::GetSetting(ProxySettings::kApp, ProxySettings::kSection,
                                     ProxySettings::kStatusMode, QStringLiteral("0")) == QLatin1String("1");
}

}  // namespace

void ProgressStart(const QString& total, const QString& caption, int onlyInStatusMode) {
    if (!Allowed(onlyInStatusMode)) return;
    ProgForm* f = LoadSecond();
    f->tag = QStringLiteral("2");
    const int c = f->ProgressBar1[0]->value();
    const int totalNumber = QOR_Module::LeadingNumber(total);
    // A start while the window is still loaded carries the count on: at 5, a new total of 10 gives
    // the tag "15" and the tooltip "5/15".
    f->setGetLabelTag(0, QString::number(totalNumber + c));
    f->setGetLabelCaption(0, QString::number(c));
    f->setWindowTitle(caption);
    f->Label1->setText(caption);
    f->Label1->setAlignment(Qt::AlignCenter);
    f->Label2->setText(total);
    f->ProgressBar1[0]->setToolTip(total.isEmpty() ? QString::number(c)
                                                   : QString::number(c) + QLatin1Char('/') +
                                                         QString::number(totalNumber + c));
    f->ProgressBar1[1]->hide();
    // The click runs startClicked before it returns. The tag must be set by then, since it chooses
    // the entry of ProgressOpen to mark.
    f->Start_Com->click();
    QCoreApplication::processEvents();
}

void ProgressStep(int, const QString& text, int onlyInStatusMode) {
    if (!Allowed(onlyInStatusMode)) return;
    ProgForm* f = Second();
    // A step before a start or after the end is dropped.
    if (!f) return;
    const int n = QOR_Module::LeadingNumber(f->getLabelCaption(0)) + 1;
    f->setGetLabelCaption(0, QString::number(n));
    f->Label1->setText(text);
    const QString total = f->getLabelTag(0);
    // With the tag "12" the third step shows "3/12"; with a total of 0 it shows just "3".
    const QString count = QOR_Module::LeadingNumber(total) == 0
                              ? QString::number(n)
                              : QString::number(n) + QLatin1Char('/') + total;
    f->Label2->setText(count);
    f->ProgressBar1[0]->setToolTip(count);
}

void ProgressEnd() {
    if (!Second()) return;
    UnloadSecond();
}

int CancelAskChk() {
    if (CancelFlag != -1) return 0;
    // Cleared before the question, so one press of Esc asks once and a no lets the work go on.
    CancelFlag = 0;
    const int answer = MsgOutModule::MsgYesNo(QStringLiteral("処理を中断しますか？"), 2, MsgAlign::kCenter, 3, 10);
    return answer == 6 ? -1 : 0;
}

}  // namespace ProgressWindows
