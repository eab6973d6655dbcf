/*
 * Asks for one or two numbers in a modal window and shows beside them labels worked out from the
 * unit and the current date. Open builds the window, starts it and waits; the outcome comes back
 * in RangeSetResult and the numbers in RangeSetValues, which outlive the window. Callers should
 * read the values only after a result of -1 and before the next question replaces them.
 */
#include "settings/ui/range_set_form.h"

#include "foundation/text/station_clock.h"
#include "foundation/ui/form_place.h"
#include "settings/dialog_texts.h"
#include "settings/range/range_set.h"
#include "settings/ui/up_down_field.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace RangeSetModule;

RangeSetForm::RangeSetForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("RangeSetForm"));
    setWindowTitle(kCaption);
    auto* grid = new QGridLayout(this);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (int i = 0; i < 2; ++i) {
        label1[size_t(i)] = new QLabel(this);
        // The first number runs from 0 and the second from 1, both up to 999.
        Text1[size_t(i)] = new UpDownField(i == 0 ? 0 : 1, 999, i == 0 ? 0 : 1, false, true, this);
        Text1[size_t(i)]->field->setMinimumWidth(50);
        Text1[size_t(i)]->followsField = true;
        label2[size_t(i)] = new QLabel(this);
        label2[size_t(i)]->setFont(fixed);
        grid->addWidget(label1[size_t(i)], i, 0);
        grid->addWidget(Text1[size_t(i)], i, 1);
        grid->addWidget(label2[size_t(i)], i, 2);
        // Rows stay hidden until start shows those in use, so a question with one number has no
        // empty second row.
        for (QWidget* w : {static_cast<QWidget*>(label1[size_t(i)]), static_cast<QWidget*>(Text1[size_t(i)]),
                           static_cast<QWidget*>(label2[size_t(i)])})
            w->hide();
        connect(Text1[size_t(i)]->field, &QLineEdit::textChanged, this, [this, i] { numberChanged(i); });
    }
    EXE_Com = new QPushButton(SettingsTexts::kConfirm, this);
    END_Com = new QPushButton(SettingsTexts::kCancel, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(EXE_Com);
    buttons->addWidget(END_Com);
    grid->addLayout(buttons, 2, 0, 1, 3);
    connect(EXE_Com, &QPushButton::clicked, this, &RangeSetForm::exeCom);
    connect(END_Com, &QPushButton::clicked, this, [this] {
        RangeSetResult = 0;
        reject();
    });
    BaseModule::FormPlaceLoad(this, 0, 0);
}

RangeSetForm::~RangeSetForm() { BaseModule::FormPlaceSave(this); }

void RangeSetForm::start(const QList<RangeSetField>& fields, const QString& unit) {
    unit_ = unit;
    // Fields past the second are ignored. The count must be set before the values, because
    // numberChanged does nothing while it is 0.
    fieldCount_ = int(qMin<qsizetype>(fields.size(), 2));
    for (int i = 0; i < fieldCount_; ++i) {
        label1[size_t(i)]->setText(fields[i].label);
        Text1[size_t(i)]->setValue(fields[i].initial);
        // Called directly because textChanged is not emitted when the initial value equals the
        // text already there, which would leave the label blank.
        numberChanged(i);
        label1[size_t(i)]->show();
        Text1[size_t(i)]->show();
        label2[size_t(i)]->show();
    }
    adjustSize();
}

void RangeSetForm::numberChanged(int index) {
    if (fieldCount_ == 0) return;
    const RangeLabels labels =
        RangeDateLabels(unit_, StationClock::Now().date(), fieldCount_, RangeNumber(Text1[0]->field->text()),
                        RangeNumber(Text1[1]->field->text()));
    // A new first number redraws both labels, a new second number only its own. With two fields,
    // start's first pass still uses the old second number, and its second pass puts that label
    // right.
    if (index == 0) label2[0]->setText(labels.first);
    label2[1]->setText(labels.second);
}

void RangeSetForm::exeCom() {
    QList<QString> typed;
    // Reads only the rows in use, so a question with one number hands over one text.
    for (int i = 0; i < fieldCount_; ++i) typed.append(Text1[size_t(i)]->field->text());
    RangeSetValues = RangeValuesOf(typed);
    RangeSetResult = -1;
    accept();
}

qint16 RangeSetForm::Open(const QList<RangeSetField>& fields, const QString& unit, QWidget* parent) {
    // Set beforehand so that closing the window by its title bar counts as cancelled, just like
    // the cancel button.
    RangeSetResult = 0;
    RangeSetForm form(parent);
    form.start(fields, unit);
    form.exec();
    return RangeSetResult;
}

// The arguments supply the initial numbers and receive the new ones; on cancel they keep their
// values.
bool RangeSetForm::AskMailRange(qint16& start, qint16& length, QWidget* parent) {
    if (Open({{kStartLabel, start}, {kLengthLabel, length}}, kUnitDays, parent) != -1) return false;
    start = RangeSetValues.value(0);
    length = RangeSetValues.value(1);
    return true;
}

bool RangeSetForm::AskPackedMonths(qint16& months, QWidget* parent) {
    if (Open({{kMonthsLabel, months}}, kUnitMonths, parent) != -1) return false;
    // Confirming the same number counts as no change: with months at 3, entering 3 returns false,
    // while 4 stores 4 and returns true.
    if (RangeSetValues.value(0) == months) return false;
    months = RangeSetValues.value(0);
    return true;
}
