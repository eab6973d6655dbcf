/*
 * Lets the user edit three period lengths in a modal dialog and reports whether they were stored.
 * Open creates the form and calls mStart, which fills the fields and blocks in exec until the
 * dialog closes. exeCom passes the typed texts on for storing and leaves its outcome in result_,
 * which mStart returns.
 */
#include "settings/ui/chart_set_form.h"

#include "foundation/controls/msg_box_options.h"
#include "foundation/ui/form_place.h"
#include "foundation/ui/msg_out_module.h"
#include "settings/chart/chart_periods.h"
#include "settings/chart/chart_set.h"
#include "settings/chart/chart_texts.h"
#include "settings/dialog_texts.h"
#include "settings/ui/up_down_field.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ChartSetForm::ChartSetForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ChartSetForm"));
    setWindowTitle(ChartTexts::kSetCaption);
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(ChartTexts::kPeriodLabels[size_t(i)], this), i, 0);
        Text1[size_t(i)] = new UpDownField(1, 999, 1, false, true, this);
        Text1[size_t(i)]->field->setMinimumWidth(60);
        Text1[size_t(i)]->followsField = true;
        grid->addWidget(Text1[size_t(i)], i, 1);
    }
    EXE_Com = new QPushButton(SettingsTexts::kConfirm, this);
    END_Com = new QPushButton(SettingsTexts::kCancel, this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(EXE_Com);
    buttons->addWidget(END_Com);
    grid->addLayout(buttons, 3, 0, 1, 2);
    connect(EXE_Com, &QPushButton::clicked, this, &ChartSetForm::exeCom);
    connect(END_Com, &QPushButton::clicked, this, &QDialog::reject);
    BaseModule::FormPlaceLoad(this, 0, 0);
}

// Runs however the dialog was closed, so the window place is kept after a cancel too.
ChartSetForm::~ChartSetForm() { BaseModule::FormPlaceSave(this); }

qint16 ChartSetForm::Open(QWidget* parent) {
    // The form lives on the stack: mStart returns only after the dialog has closed, and the form
    // is destroyed right after.
    ChartSetForm form(parent);
    return form.mStart();
}

qint16 ChartSetForm::mStart() {
    const ChartPeriodCounts& periods = ChartModule::ChartPeriods();
    // The order days, weeks, months must match the order in which exeCom hands the fields over.
    Text1[0]->setValue(periods.days);
    Text1[1]->setValue(periods.weeks);
    Text1[2]->setValue(periods.months);
    // Cleared before each showing, so cancelling or closing the window returns 0 even after an
    // earlier confirmed run.
    result_ = 0;
    exec();
    return result_;
}

void ChartSetForm::exeCom() {
    const QString refusal = ChartModule::ChartPeriodsStore(
        {Text1[0]->field->text(), Text1[1]->field->text(), Text1[2]->field->text()});
    // A text returned here is the reason for refusal. The dialog then stays open with the typed
    // values, and result_ stays 0.
    if (!refusal.isEmpty()) {
        MsgOutModule::MsgOk(refusal, MsgIcon::kCaution, 0, 1);
        return;
    }
    result_ = -1;
    accept();
}
