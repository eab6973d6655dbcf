/*
 * Shows a PetInportForm in a small window where the user picks an account and a friend-book file
 * and starts the import. Choices and typed paths go into the form at once, and refresh shows what
 * it holds. Executing closes the window only if the form has set closed.
 */
#include "entities/ui/pet_inport_dialog.h"

#include "entities/ui/entity_dialog_boxes.h"
#include "foundation/ui/common_dialogs.h"
#include "foundation/ui/form_place.h"
#include "maillib/import/postpet/friend_book.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace {

constexpr int kPetInportAllFiles = 1;

}  // namespace

PetInportDialog::PetInportDialog(PetInportForm& form, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), form_(form) {
    setWindowTitle(QStringLiteral("友達帳インポート"));
    setObjectName(QStringLiteral("PetInport"));
    auto* grid = new QGridLayout(this);
    AcountSelCombo = new QComboBox(this);
    AcountSelCombo->setToolTip(QStringLiteral("ペットを選択してください"));
    grid->addWidget(AcountSelCombo, 0, 0, 1, 3);
    PetImage = new QLabel(this);
    grid->addWidget(PetImage, 1, 0);
    PetLabel = new QLabel(this);
    grid->addWidget(PetLabel, 1, 1, 1, 2);
    PetHolderText = new QLineEdit(this);
    PetHolderText->setMinimumWidth(320);
    grid->addWidget(PetHolderText, 2, 0, 1, 2);
    HolderCom = new QPushButton(QStringLiteral("..."), this);
    grid->addWidget(HolderCom, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ExeCom[0] = new QPushButton(QStringLiteral("実行"), this);
    ExeCom[1] = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    buttons->addWidget(ExeCom[0]);
    buttons->addWidget(ExeCom[1]);
    grid->addLayout(buttons, 3, 0, 1, 3);

    // The account list is filled once here and refresh does not touch it, so accountItems must be
    // complete before the dialog is constructed.
    for (const PetInportForm::Item& item : form_.accountItems) AcountSelCombo->addItem(item.text, item.id);
    AcountSelCombo->setCurrentIndex(form_.accountIndex);
    connect(AcountSelCombo, &QComboBox::activated, this, [this](int i) {
        form_.ChooseAccount(i);
        refresh();
    });
    // textEdited reports typing but not the setText in refresh, so holderText follows the user
    // without an echo, and Execute needs no separate copying step.
    connect(PetHolderText, &QLineEdit::textEdited, this, [this](const QString& t) { form_.holderText = t; });
    connect(HolderCom, &QPushButton::clicked, this, [this] {
        const QString chosen = CommonModule::FileDialogShow(0, this, form_.fileDialogFolder(), kPetInportAllFiles,
                                                            kFriendBookFileName);
        // An empty name leaves the old path in the form and in the field.
        if (chosen.isEmpty()) return;
        form_.holderText = chosen;
        refresh();
    });
    connect(ExeCom[0], &QPushButton::clicked, this, [this] {
        form_.Execute();
        if (form_.closed) accept();
    });
    connect(ExeCom[1], &QPushButton::clicked, this, [this] {
        form_.Cancel();
        reject();
    });
    BaseModule::FormPlaceLoad(this, 0, 0);
    refresh();
}

// Runs however the window was closed, so the place is kept after an import and after a cancel
// alike.
PetInportDialog::~PetInportDialog() { BaseModule::FormPlaceSave(this); }

void PetInportDialog::refresh() {
    PetLabel->setText(form_.petLabel);
    PetImage->setText(form_.petKind);
    PetHolderText->setText(form_.holderText);
}

PetInportLinks PetInportDialogLinks() { return {EntityDialogBoxes::Warn}; }
