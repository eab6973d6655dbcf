/*
 * Shows a MailerForm in a modal window and ends with the form's result. refresh writes the form's
 * texts, choices and enabled flags into the widgets, and take reads the values back just before
 * ExeClick; nothing is passed on while the user types. The window is accepted only when the form
 * reports itself closed. The cancel button, Esc and the close box run through reject, which tells
 * the form about the cancel.
 */
#include "entities/ui/mailer_dialog.h"

#include "entities/ui/entity_dialog_boxes.h"
#include "foundation/ui/form_place.h"
#include "foundation/ui/no_display.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

MailerDialog::MailerDialog(MailerForm& form, QWidget* parent) : QDialog(parent), form_(form) {
    setObjectName(QStringLiteral("MailerForm"));
    auto* grid = new QGridLayout;
    AliasText = new QComboBox(this);
    AliasText->setEditable(true);
    AliasText->setMinimumContentsLength(28);
    DIRText = new QLineEdit(this);
    EXEText = new QLineEdit(this);
    PetComb = new QComboBox(this);
    PetModeCheck = new QCheckBox(QStringLiteral("Mopsel経由で起動"), this);
    grid->addWidget(new QLabel(QStringLiteral("ﾆｯｸﾈｰﾑ："), this), 0, 0);
    grid->addWidget(AliasText, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("起動DIR:"), this), 1, 0);
    grid->addWidget(DIRText, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("実行EXE:"), this), 2, 0);
    grid->addWidget(EXEText, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("ﾍﾟｯﾄ種別："), this), 3, 0);
    grid->addWidget(PetComb, 3, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("起動ｵﾌﾟｼｮﾝ："), this), 4, 0);
    grid->addWidget(PetModeCheck, 4, 1);
    EXE_COM = new QPushButton(this);
    END_COM = new QPushButton(QStringLiteral("キャンセル"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(EXE_COM);
    buttons->addWidget(END_COM);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons);
    connect(EXE_COM, &QPushButton::clicked, this, [this] {
        take();
        form_.ExeClick();
        // accept does not pass through reject, so a form closed by ExeClick gets no CancelClick
        // afterwards.
        if (form_.closed()) accept();
    });
    connect(END_COM, &QPushButton::clicked, this, &MailerDialog::reject);
    refresh();
    BaseModule::FormPlaceLoad(this, 0, 0);
}

MailerDialog::~MailerDialog() { BaseModule::FormPlaceSave(this); }

int MailerDialog::start() {
    refresh();
    exec();
    // The code returned by exec is dropped; the form decides what the caller gets, also after a
    // cancel.
    return form_.result();
}

void MailerDialog::reject() {
    form_.CancelClick();
    QDialog::reject();
}

void MailerDialog::refresh() {
    setWindowTitle(form_.caption);
    AliasText->clear();
    AliasText->addItems(form_.aliasItems);
    // Adding items to the empty box makes the first one its text, so the form's own text has to be
    // set after the list.
    AliasText->setEditText(form_.AliasText);
    AliasText->setEnabled(form_.aliasEnabled);
    DIRText->setText(form_.DIRText);
    DIRText->setEnabled(form_.dirEnabled);
    EXEText->setText(form_.EXEText);
    // This field is locked whatever the form's flags say. take still reads it, and gets back the
    // text written here.
    EXEText->setEnabled(false);
    PetComb->clear();
    PetComb->addItems(MailerTexts::kPetKinds);
    PetComb->setCurrentIndex(form_.petIndex);
    PetComb->setEnabled(form_.petEnabled);
    PetModeCheck->setChecked(form_.PetModeCheck);
    PetModeCheck->setEnabled(form_.petModeEnabled);
    EXE_COM->setText(form_.exeCaption);
}

void MailerDialog::take() {
    form_.AliasText = AliasText->currentText();
    form_.DIRText = DIRText->text();
    form_.EXEText = EXEText->text();
    form_.petIndex = PetComb->currentIndex();
    form_.PetModeCheck = PetModeCheck->isChecked();
}

MailerOpenLinks MailerDialog::StationLinks(std::function<void(int)> eventSound, std::function<void()> countsRefresh) {
    MailerOpenLinks links;
    links.form.notice = EntityDialogBoxes::Inform;
    links.form.eventSound = std::move(eventSound);
    links.show = [](MailerForm& form) {
        // The test comes before the dialog is built, so without a display no widget is created and
        // the caller gets 0.
        if (NoDisplay::Active()) return 0;
        MailerDialog dialog(form);
        return dialog.start();
    };
    links.countsRefresh = std::move(countsRefresh);
    return links;
}
