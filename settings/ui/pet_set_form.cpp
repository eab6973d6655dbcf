/*
 * Keeps the pet settings in the dialog object and uses the widgets only to edit and show them.
 * Clicks and typing go to the dialog; sync copies its state back, including which controls are
 * enabled, and syncing_ stops that copying from being taken for user input. Call start after
 * construction, since the constructor leaves the widgets unfilled.
 */
#include "settings/ui/pet_set_form.h"

#include "foundation/ui/form_place.h"
#include "settings/ui/up_down_field.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

PetSetForm::PetSetForm(std::unique_ptr<PetSetDialog> dialog, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      dialog_(std::move(dialog)) {
    setWindowTitle(QStringLiteral("気ままなペット設定"));
    setObjectName(QStringLiteral("PetSetForm"));
    auto* grid = new QGridLayout(this);
    PetListView = new QListWidget(this);
    PetListView->addItems(PetSetDialog::Kinds());
    PetListView->setToolTip(QStringLiteral("ペット種類"));
    PetListView->setMinimumWidth(110);
    grid->addWidget(PetListView, 0, 0, 8, 1);
    PetUseChkBox = new QCheckBox(QStringLiteral("気ままなペットを表示する"), this);
    PetUseChkBox->setToolTip(QStringLiteral("ﾍﾟｯﾄを常駐させる場合にﾁｪｯｸしてください（作業の邪魔をします）"));
    grid->addWidget(PetUseChkBox, 0, 1, 1, 2);
    auto* size = new QHBoxLayout;
    size->addWidget(new QLabel(QStringLiteral("ペット倍率："), this));
    // The field counts in tenths, as the label after it says: 15 stands for a factor of 1.5.
    PetSizeUpDown = new UpDownField(PetSetDialog::kSizeMin, PetSetDialog::kSizeMax, 10, false, true, this);
    // This is the up-down's own line edit under a second name, so it is neither placed in the
    // layout nor owned separately.
    PetSizeText = PetSizeUpDown->field;
    PetSizeText->setToolTip(QStringLiteral("ﾍﾟｯﾄの倍率を設定します(0.2～3.0)"));
    size->addWidget(PetSizeUpDown);
    size->addWidget(new QLabel(QStringLiteral(" [/10]"), this));
    size->addStretch();
    grid->addLayout(size, 1, 1, 1, 2);
    PetCurChkBox = new QCheckBox(QStringLiteral("カーソル自動追従モード"), this);
    PetCurChkBox->setToolTip(QStringLiteral("ﾍﾟｯﾄがｶｰｿﾙを追いかけます（邪魔しまくり）"));
    grid->addWidget(PetCurChkBox, 2, 1, 1, 2);
    // Corners are numbered 1 to 4, clockwise from the upper left. Slot 0 stays null here and in
    // PetPosOpt, so loops over them must start at 1.
    const char* corners[5] = {nullptr, "左上", "右上", "右下", "左下"};
    for (int i = 1; i <= 4; ++i) {
        const QString name = QString::fromUtf8(corners[i]);
        PetPosOpt[i] = new QRadioButton(name, this);
        PetPosOpt[i]->setToolTip(QStringLiteral("ｱｸﾃｨﾌﾞｳｨﾝﾄﾞの%1を定位置とします").arg(name));
        // Fills two rows of two in number order: 1 and 2 go to row 3, 3 and 4 to row 4. Button 3,
        // the lower right corner, is thus in the left column.
        grid->addWidget(PetPosOpt[i], 3 + (i - 1) / 2, 1 + (i - 1) % 2);
        connect(PetPosOpt[i], &QRadioButton::clicked, this, [this, i] {
            if (!syncing_) dialog_->cornerChosen(i);
        });
    }
    PetFreeChkBox = new QCheckBox(QStringLiteral("仕付けの悪いペットモード"), this);
    PetFreeChkBox->setToolTip(QStringLiteral("ﾍﾟｯﾄが勝手に動き回ったりします"));
    PetFlitChkBox = new QCheckBox(QStringLiteral("ペットのチラツキ対策"), this);
    PetFlitChkBox->setToolTip(QStringLiteral("ペットのチラツキが気になる場合設定してください"));
    grid->addWidget(PetFreeChkBox, 5, 1, 1, 2);
    grid->addWidget(PetFlitChkBox, 6, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    EXE_Com[0] = new QPushButton(QStringLiteral("確定"), this);
    EXE_Com[1] = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    buttons->addStretch();
    buttons->addWidget(EXE_Com[0]);
    buttons->addWidget(EXE_Com[1]);
    grid->addLayout(buttons, 8, 0, 1, 3);

    // The rules may change more than the box that was clicked, such as detailsEnabled or
    // cornersEnabled, so the whole window is shown again. The two plain boxes further down only
    // store their value and need no sync.
    connect(PetUseChkBox, &QCheckBox::clicked, this, [this](bool c) {
        dialog_->useClicked(c);
        sync();
    });
    connect(PetCurChkBox, &QCheckBox::clicked, this, [this](bool c) {
        dialog_->followClicked(c);
        sync();
    });
    connect(PetFreeChkBox, &QCheckBox::clicked, this, [this](bool c) { dialog_->roaming = c; });
    connect(PetFlitChkBox, &QCheckBox::clicked, this, [this](bool c) { dialog_->flicker = c; });
    // Only the up-down position is refreshed while the user types. A full sync could replace the
    // text under the cursor if sizeText differed from what was typed.
    connect(PetSizeText, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (syncing_) return;
        dialog_->sizeTyped(t);
        PetSizeUpDown->setPosition(dialog_->upDownPosition);
    });
    connect(PetListView, &QListWidget::currentTextChanged, this, [this](const QString& k) {
        if (!syncing_) dialog_->kind = k;
    });
    // When confirm returns false the window stays open with the input as it was.
    connect(EXE_Com[0], &QPushButton::clicked, this, [this] {
        if (dialog_->confirm()) accept();
    });
    connect(EXE_Com[1], &QPushButton::clicked, this, &QDialog::reject);
    BaseModule::FormPlaceLoad(this, 0, 0);
}

PetSetForm::~PetSetForm() { BaseModule::FormPlaceSave(this); }

void PetSetForm::start() {
    dialog_->start();
    sync();
}

void PetSetForm::sync() {
    syncing_ = true;
    const PetSetDialog& d = *dialog_;
    // A kind that is not in the list leaves the current row alone, and the dialog keeps its own
    // value.
    const auto found = PetListView->findItems(d.kind, Qt::MatchExactly);
    if (!found.isEmpty()) PetListView->setCurrentItem(found.first());
    PetUseChkBox->setChecked(d.use);
    PetCurChkBox->setChecked(d.follow);
    PetFreeChkBox->setChecked(d.roaming);
    PetFlitChkBox->setChecked(d.flicker);
    // Compared first because setText moves the cursor to the end even when the text is the same.
    if (PetSizeText->text() != d.sizeText) PetSizeText->setText(d.sizeText);
    PetSizeUpDown->setPosition(d.upDownPosition);
    for (QWidget* w : {static_cast<QWidget*>(PetSizeUpDown), static_cast<QWidget*>(PetCurChkBox),
                       static_cast<QWidget*>(PetFreeChkBox), static_cast<QWidget*>(PetFlitChkBox)})
        w->setEnabled(d.detailsEnabled);
    for (int i = 1; i <= 4; ++i) {
        // The radio buttons exclude one another, and Qt ignores unchecking the one that is on.
        // Going from corner 1 to 3, button 1 goes off only when button 3 is checked later in the
        // loop.
        PetPosOpt[i]->setChecked(d.corner == i);
        PetPosOpt[i]->setEnabled(d.cornersEnabled);
    }
    syncing_ = false;
}
