/*
 * Shows an AcountForm as a Qt dialog; the form holds the state and the rules, the widgets only
 * mirror it. A user's action calls a form method, and mostly AfterAction next, which either closes
 * the dialog or has Refresh copy the whole form state back into the widgets. The flag refreshing_
 * keeps signals raised by that copying from returning to the form as user input. A one-second
 * timer passes ticks to the form while the form asks for them. AcountFormOpen ties it together: it
 * fills and starts the form, then runs the dialog modally.
 */
#include "entities/ui/acount_dialog.h"

#include "entities/accounts/acount_form_open.h"
#include "entities/accounts/acount_form_texts.h"
#include "entities/ui/entity_dialog_boxes.h"
#include "foundation/controls/msg_box_options.h"
#include "foundation/ui/form_place.h"
#include "foundation/ui/msg_out_module.h"
#include "foundation/ui/no_display.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

namespace T = AcountFormTexts;

// Only what differs is set, so a field keeps its cursor while the user types.
void SetComboItems(QComboBox* box, const QStringList& items, const QString& text) {
    // The items are compared as a list, and the box is refilled only when they differ, so an open
    // edit is not disturbed by each Refresh.
    QStringList shown;
    for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
    if (shown != items) {
        box->clear();
        box->addItems(items);
    }
    // Comes after the refill, because clearing and adding items changes the edit text as well.
    if (box->currentText() != text) box->setEditText(text);
}

void SetText(QLineEdit* field, const QString& text) {
    if (field->text() != text) field->setText(text);
}

}  // namespace

// Build has to come first, since Refresh uses every widget it creates. The form is kept by
// reference and must outlive the dialog.
AcountDialog::AcountDialog(AcountForm& form, QWidget* parent) : QDialog(parent), form_(form) {
    setObjectName(QStringLiteral("AcountForm"));
    Build();
    Refresh();
    BaseModule::FormPlaceLoad(this, 0, 0);
}

AcountDialog::~AcountDialog() = default;

void AcountDialog::Build() {
    // Without tracking, Qt delivers mouse moves only while a button is held, and mouseMoveEvent
    // would miss plain movement.
    setMouseTracking(true);
    auto* grid = new QGridLayout;
    const auto label = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        // Lets eventFilter of this dialog see presses on the label.
        l->installEventFilter(this);
        return l;
    };
    const QString combLabels[] = {T::kLabelSmtp, T::kLabelPop3, T::kLabelDomain, T::kLabelUser};
    // The user name and domain come first: they make the address.
    const int combRows[] = {3, 4, 1, 0};
    // The index i is the form's own field number, and combRows only places it on the grid: field
    // 0, SMTP, goes to row 3 and field 3, the user name, to row 0. Row 2 is left free for the
    // password.
    for (int i = 0; i < 4; ++i) {
        InComb[i] = new QComboBox(this);
        InComb[i]->setEditable(true);
        // No inline completion: a new child's "taro" typed where "taro.papa"
        // is listed would be taken as the master's name. The lists stay.
        InComb[i]->setCompleter(nullptr);
        InComb[i]->setMinimumContentsLength(24);
        grid->addWidget(label(combLabels[i]), combRows[i], 0);
        grid->addWidget(InComb[i], combRows[i], 1, 1, 3);
        connect(InComb[i], &QComboBox::editTextChanged, this, [this, i](const QString& text) {
            // editTextChanged also fires when Refresh sets the text. Without this check the
            // copying would call InCombChange and start another Refresh inside the running one.
            if (refreshing_) return;
            form_.InCombChange(i, text);
            AfterAction();
        });
    }
    Password = new QLineEdit(this);
    Password->setEchoMode(QLineEdit::Password);
    grid->addWidget(label(T::kLabelPassword), 2, 0);
    grid->addWidget(Password, 2, 1, 1, 3);
    // textEdited fires only for the user's typing, not for setText, so this needs no refreshing_
    // check. The same holds for the other line edits.
    connect(Password, &QLineEdit::textEdited, this, [this](const QString& text) {
        form_.InCombChange(AcountForm::kCombPassword, text);
        AfterAction();
    });

    for (int i = 0; i < 2; ++i) {
        PortText[i] = new QLineEdit(this);
        PortText[i]->setMaximumWidth(80);
        // The form takes the port text without an AfterAction, so typing here does not refresh the
        // other controls.
        connect(PortText[i], &QLineEdit::textEdited, this, [this, i](const QString& text) {
            form_.PortChange(i, text);
        });
    }
    grid->addWidget(label(T::kLabelSmtpPort), 5, 0);
    grid->addWidget(PortText[0], 5, 1);
    grid->addWidget(label(T::kLabelPop3Port), 5, 2);
    grid->addWidget(PortText[1], 5, 3);

    MasterCombo = new QComboBox(this);
    grid->addWidget(label(T::kLabelMaster), 6, 0);
    grid->addWidget(MasterCombo, 6, 1, 1, 3);
    // activated comes only from a choice by the user, so refilling the box in Refresh does not
    // trigger it.
    connect(MasterCombo, &QComboBox::activated, this, [this](int index) {
        form_.MasterClick(index);
        AfterAction();
    });
    NicText = new QLineEdit(this);
    grid->addWidget(label(T::kLabelNick), 7, 0);
    grid->addWidget(NicText, 7, 1, 1, 3);
    connect(NicText, &QLineEdit::textEdited, this, [this](const QString& text) {
        form_.NicTextChange(text);
        AfterAction();
    });
    NicCombo = new QComboBox(this);
    Image1 = new QLabel(this);
    grid->addWidget(label(T::kLabelMailer), 8, 0);
    grid->addWidget(NicCombo, 8, 1, 1, 2);
    grid->addWidget(Image1, 8, 3);
    connect(NicCombo, &QComboBox::activated, this, [this](int index) {
        form_.NicComboClick(index);
        AfterAction();
    });

    auto* options = new QGroupBox(this);
    auto* optionGrid = new QGridLayout(options);
    // The order must match the form's OptionBox numbers, because position i is passed to
    // OptionClick. The grid below places the boxes in a different order, and boxes 6 and 7 go into
    // the rows with a number field.
    const QString boxCaptions[] = {T::kOptionMaster, T::kOptionPostPet,     T::kOptionApop, T::kOptionOwnLogin,
                                   T::kOptionUidl,   T::kOptionHeadersOnly, T::kOptionPbs,  T::kOptionKeep};
    for (int i = 0; i < 8; ++i) {
        OptionBox[i] = new QCheckBox(boxCaptions[i], options);
        connect(OptionBox[i], &QCheckBox::clicked, this, [this, i](bool checked) {
            form_.OptionClick(i, checked);
            AfterAction();
        });
    }
    OptionBox[AcountForm::kBoxHeadersOnly]->setToolTip(T::kHeadersOnlyTip);
    optionGrid->addWidget(OptionBox[0], 0, 0);
    optionGrid->addWidget(OptionBox[1], 0, 1);
    optionGrid->addWidget(OptionBox[2], 1, 0);
    optionGrid->addWidget(OptionBox[4], 1, 1);
    optionGrid->addWidget(OptionBox[5], 2, 0);
    optionGrid->addWidget(OptionBox[3], 3, 0, 1, 2);
    AcountText = new QLineEdit(options);
    optionGrid->addWidget(new QLabel(T::kLabelAcount, options), 4, 0);
    optionGrid->addWidget(AcountText, 4, 1);
    connect(AcountText, &QLineEdit::textEdited, this, [this](const QString& text) {
        form_.AcountTextChange(text);
    });

    // Builds one line of check box, leading text, number field and trailing text. The new spin box
    // is returned through spin and the two texts through labels, so that Refresh can enable or
    // grey all three together. The lowest value is 1.
    const auto numberRow = [&](int row, QCheckBox* box, QSpinBox*& spin, int high, const QString& before,
                               const QString& after, std::vector<QLabel*>& labels) {
        spin = new QSpinBox(options);
        spin->setRange(1, high);
        spin->setMinimumWidth(spin->fontMetrics().horizontalAdvance(QStringLiteral("999")) + 40);
        auto* b = new QLabel(before, options);
        auto* a = new QLabel(after, options);
        labels = {b, a};
        auto* line = new QHBoxLayout;
        line->addWidget(b);
        line->addWidget(spin);
        line->addWidget(a);
        line->addStretch();
        optionGrid->addWidget(box, row, 0);
        optionGrid->addLayout(line, row, 1);
    };
    numberRow(5, OptionBox[6], PBSTime, 99, T::kLabelPbs, T::kLabelMinutes, pbsLabels_);
    numberRow(6, OptionBox[7], MailKeepDays, 30, T::kLabelKeep, T::kLabelDays, keepLabels_);
    connect(PBSTime, &QSpinBox::textChanged, this, [this](const QString& text) {
        // textChanged fires for setValue too. Without this check, a value adjusted to the range
        // while refreshing would overwrite the form's text.
        if (refreshing_) return;
        form_.PBSTimeChange(text);
    });
    connect(MailKeepDays, &QSpinBox::textChanged, this, [this](const QString& text) {
        if (refreshing_) return;
        form_.MailKeepDaysChange(text);
    });

    ExeCom = new QPushButton(this);
    CancelCom = new QPushButton(T::kCancel, this);
    MailCom = new QPushButton(T::kMailView, this);
    ExeCom->setDefault(true);
    connect(ExeCom, &QPushButton::clicked, this, [this] {
        form_.ExeClick();
        AfterAction();
    });
    connect(CancelCom, &QPushButton::clicked, this, [this] {
        form_.CancelClick();
        AfterAction();
    });
    connect(MailCom, &QPushButton::clicked, this, [this] {
        form_.MailComClick();
        AfterAction();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(MailCom);
    buttons->addStretch();
    buttons->addWidget(ExeCom);
    buttons->addWidget(CancelCom);

    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addWidget(options);
    top->addLayout(buttons);

    Waittimer = new QTimer(this);
    // Only set up here; Refresh starts and stops it as the form's idleArmed says.
    Waittimer->setInterval(1000);
    connect(Waittimer, &QTimer::timeout, this, [this] {
        form_.TimerTick();
        AfterAction();
    });
}

// Copies everything from the form to the widgets, so it can be called at any time and as often as
// needed. Text fields are written only where they differ, while the two plain drop-downs are
// rebuilt each time, having no cursor to lose.
void AcountDialog::Refresh() {
    refreshing_ = true;
    setWindowTitle(form_.caption);
    ExeCom->setText(form_.exeCaption);
    for (int i = 0; i < 4; ++i) {
        SetComboItems(InComb[i], form_.InComb[i].items, form_.InComb[i].text);
        InComb[i]->setEnabled(form_.InComb[i].enabled);
    }
    SetText(Password, form_.InComb[AcountForm::kCombPassword].text);
    Password->setEnabled(form_.InComb[AcountForm::kCombPassword].enabled);
    MasterCombo->clear();
    for (const AcountForm::Item& item : form_.masterItems) MasterCombo->addItem(item.text, item.data);
    MasterCombo->setCurrentIndex(form_.masterIndex);
    MasterCombo->setEnabled(form_.masterEnabled);
    SetText(NicText, form_.NicText.text);
    NicText->setEnabled(form_.NicText.enabled);
    SetText(AcountText, form_.AcountText.text);
    AcountText->setEnabled(form_.AcountText.enabled);
    NicCombo->clear();
    for (const AcountForm::Item& item : form_.mailerItems) NicCombo->addItem(item.text, item.data);
    // findText gives -1 when the form's mailer is not listed, and the box then shows no choice.
    NicCombo->setCurrentIndex(NicCombo->findText(form_.mailerText));
    NicCombo->setEnabled(form_.mailerEnabled);
    Image1->setText(form_.petImageKey);
    for (int i = 0; i < 2; ++i) {
        SetText(PortText[i], form_.PortText[i].text);
        PortText[i]->setEnabled(form_.PortText[i].enabled);
    }
    for (int i = 0; i < 8; ++i) {
        OptionBox[i]->setChecked(form_.OptionBox[i].checked);
        OptionBox[i]->setEnabled(form_.OptionBox[i].enabled);
    }
    // toInt gives 0 for empty or non-numeric text, and the spin box pulls values into its range:
    // "" shows as 1 and "120" as 99. The form's own text stays as it was.
    PBSTime->setValue(form_.PBSTime.text.toInt());
    PBSTime->setEnabled(form_.PBSTime.enabled);
    for (QLabel* l : pbsLabels_) l->setEnabled(form_.PBSTime.enabled);
    MailKeepDays->setValue(form_.MailKeepDays.text.toInt());
    MailKeepDays->setEnabled(form_.MailKeepDays.enabled);
    for (QLabel* l : keepLabels_) l->setEnabled(form_.MailKeepDays.enabled);
    MailCom->setEnabled(form_.mailComEnabled);
    // start() on a running timer begins the interval anew, so it is called only when the timer
    // stands still. Otherwise refreshes less than a second apart would keep putting off the tick.
    if (form_.idleArmed() && !Waittimer->isActive()) Waittimer->start();
    if (!form_.idleArmed()) Waittimer->stop();
    // Cleared last, after every widget has been set.
    refreshing_ = false;
}

// Runs after a form call that may have closed the form or changed other fields. A closed form ends
// the dialog at once, without a further Refresh.
void AcountDialog::AfterAction() {
    if (form_.closed()) {
        Waittimer->stop();
        BaseModule::FormPlaceSave(this);
        // Only a result above 0 counts as accepted; start still returns the form's number, not
        // this code.
        done(form_.result() > 0 ? QDialog::Accepted : QDialog::Rejected);
        return;
    }
    Refresh();
}

// Refreshes again because the form may have changed since the constructor. The value comes from
// the form, as exec tells only accepted from rejected.
int AcountDialog::start() {
    Refresh();
    exec();
    return form_.result();
}

// A press on a label is reported to the form as mouse movement. The event then goes on to the base
// class, so the label still gets it.
bool AcountDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QLabel*>(watched)) form_.MouseMove();
    return QDialog::eventFilter(watched, event);
}

void AcountDialog::mouseMoveEvent(QMouseEvent* event) {
    form_.MouseMove();
    QDialog::mouseMoveEvent(event);
}

// This way out does not pass through AfterAction, so it stops the timer and saves the window's
// place itself. A form that is already closed keeps its result and is not cancelled a second time.
void AcountDialog::reject() {
    // Esc and the window's close box cancel as the cancel button does.
    if (!form_.closed()) form_.CancelClick();
    Waittimer->stop();
    BaseModule::FormPlaceSave(this);
    QDialog::reject();
}

namespace {

// Joins the form's requests to the real message boxes, the beep and the caller's sound function,
// so the form itself needs no window.
AcountFormLinks StationAcountLinks(std::function<void(int)> eventSound) {
    AcountFormLinks links;
    links.notice = EntityDialogBoxes::Inform;
    links.askYesNo = [](const QString& m) {
        return MsgOutModule::MsgYesNo(m, 2, MsgAlign::kCenter, MsgIcon::kQuestion, 0);
    };
    links.beep = [] { QApplication::beep(); };
    links.eventSound = std::move(eventSound);
    return links;
}

}  // namespace

int AcountFormOpenNew(std::function<void(int)> eventSound) {
    return AcountFormOpen(AcountForm::kNew, QString(), std::move(eventSound));
}

int AcountFormOpen(int mode, const QString& aid, std::function<void(int)> eventSound) {
    // Nobody could fill the dialog where nothing is shown.
    if (NoDisplay::Active()) return 0;
    // The order matters: the form is filled before Start, and Start runs before the dialog is
    // built, because the constructor already shows the form's state. Being declared first, the
    // form is also destroyed after the dialog that refers to it.
    AcountForm form(StationAcountLinks(std::move(eventSound)));
    AcountFormFill(form, mode, aid);
    form.Start();
    AcountDialog dialog(form);
    return dialog.start();
}
