/*
 * Builds four dialogs in code and turns their buttons into calls on PexoForm or into a returned
 * MoveChoice. The edit and sharing dialogs hold a reference to the form, which must outlive them,
 * and change it only when a button is pressed. The move dialog changes nothing itself: pStart()
 * runs it and hands back what was chosen. These three override done(), which accept(), reject()
 * and the window's close button all reach, so the window's place is saved however the dialog ends.
 */
#include "petswitch/ui/pet_dialogs.h"

#include "foundation/tables/image_list.h"
#include "foundation/tables/rows/pexo_row.h"
#include "foundation/text/wildcard_match.h"
#include "foundation/ui/form_place.h"
#include "petswitch/pet_list.h"
#include "petswitch/pexo_form.h"
#include "petswitch/pexo_paths.h"
#include "petswitch/pexo_texts.h"
#include "petswitch/ui/pet_pictures.h"
#include "petswitch/ui/pexo_messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace T = PexoTexts;

namespace {

// The fixed-size hint has an effect on Windows only; elsewhere the layout's minimum sizes still
// hold.
constexpr Qt::WindowFlags kToolDialog =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
// Side of the square pet picture in pixels. Its label is 4 larger, 68 by 68, which leaves room for
// the box frame.
constexpr int kPictureSize = 64;

// Qt makes push buttons in a dialog auto-default, so Enter in a text field would press one of
// them, perhaps the one that deletes. Switching this off means a button has to be pressed on
// purpose.
QPushButton* addButton(QBoxLayout* row, QWidget* owner, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, owner);
    b->setObjectName(name);
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

// Called last in a constructor, when the widgets are laid out. The name and caption are set before
// the place is loaded; done() saves the place again under the same T::kApp.
void placeAndName(QDialog* dialog, const char* name, const QString& caption) {
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setWindowTitle(caption);
    BaseModule::FormPlaceLoadIn(T::kApp, dialog, 0, 0);
}

}  // namespace

PetEditDialog::PetEditDialog(PexoForm& form, const ImageList& pictures, QWidget* parent)
    : QDialog(parent, kToolDialog), form_(form), pictures_(pictures) {
    auto* layout = new QGridLayout(this);
    folderText_ = new QLineEdit(this);
    folderText_->setObjectName(QStringLiteral("PetFileText"));
    folderText_->setMinimumWidth(320);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folderText_, 1);
    QPushButton* fileGet = addButton(folderRow, this, QStringLiteral("FileGetCom"), T::kSearch);
    kindCombo_ = new QComboBox(this);
    kindCombo_->setObjectName(QStringLiteral("PetKindCombo"));
    // Each kind carries its number counted from 1 as item data, so the entry at index 0 holds 1.
    // The code here goes by the entry's text, not by this number.
    for (int i = 0; i < T::kKinds.size(); ++i) kindCombo_->addItem(T::kKinds[i], i + 1);
    nameText_ = new QLineEdit(this);
    nameText_->setObjectName(QStringLiteral("PetNameText"));
    image_ = new QLabel(this);
    image_->setObjectName(QStringLiteral("PetImage"));
    image_->setFrameShape(QFrame::Box);
    image_->setFixedSize(kPictureSize + 4, kPictureSize + 4);
    image_->setScaledContents(true);
    auto* fields = new QFormLayout;
    fields->addRow(T::kPetColumns[PexoRow::kPetFolder], folderRow);
    fields->addRow(T::kPetColumns[PexoRow::kPetKind], kindCombo_);
    fields->addRow(T::kPetColumns[PexoRow::kPetName], nameText_);
    layout->addLayout(fields, 0, 0);
    layout->addWidget(image_, 0, 1, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    QPushButton* regist = addButton(buttons, this, QStringLiteral("Exe_Com_0"), T::kRegist);
    QPushButton* remove = addButton(buttons, this, QStringLiteral("DelCom"), T::kDelete);
    QPushButton* cancel = addButton(buttons, this, QStringLiteral("Exe_Com_1"), T::kCancel);
    // Stays hidden and serves only start(), which puts the row number in its text and clicks it.
    // click() works on a hidden button as long as it is enabled.
    startButton_ = addButton(buttons, this, QStringLiteral("Start_Com"), QStringLiteral("START"));
    startButton_->hide();
    layout->addLayout(buttons, 1, 0, 1, 2);

    connect(kindCombo_, &QComboBox::currentIndexChanged, this, [this] { kindChanged(); });
    // Preselects the second kind. The combo box signals only a real change of index, so the call
    // after it makes sure that a picture is drawn in any case.
    kindCombo_->setCurrentIndex(1);
    kindChanged();
    connect(startButton_, &QPushButton::clicked, this, [this] { startPressed(); });
    connect(fileGet, &QPushButton::clicked, this, [this] {
        // row_ is read when the button is pressed, not when the dialog is built, so the file
        // dialog opens at the folder of the row that start() set. Of the chosen file only its
        // folder part is kept, and a cancelled choice leaves the text alone.
        const QString path = PexoMessages::ChooseFile(this, form_.petList().cell(row_, PexoRow::kPetFolder),
                                                      T::kAnySettingsPattern);
        if (!path.isEmpty()) folderText_->setText(PexoPaths::FolderPartGet(path));
    });
    connect(regist, &QPushButton::clicked, this, [this] {
        // The fields go to the form as they stand, with the kind as its text; until this call the
        // pet list is unchanged, so cancelling needs no undoing.
        form_.EditRegister(row_, kindCombo_->currentText(), nameText_->text(), folderText_->text());
        accept();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // The dialog closes only if the form says the row was deleted. Otherwise it stays open
        // with the fields as they were.
        if (form_.EditDelete(row_)) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    placeAndName(this, "PetEditForm", T::kEditCaption);
}

// click() runs startPressed() before it returns, so the fields are filled when start() is done.
// Call it before exec(): start(3) sets the text to "3", and startPressed() reads it back into row_
// as 3.
void PetEditDialog::start(int row) {
    startButton_->setText(QString::number(row));
    startButton_->click();
}

void PetEditDialog::startPressed() {
    row_ = startButton_->text().toInt();
    const Table& list = form_.petList();
    PetKindSelect(PexoModule::ListCellGet(list, row_, PexoRow::kPetKind));
    nameText_->setText(PexoModule::ListCellGet(list, row_, PexoRow::kPetName));
    folderText_->setText(PexoModule::ListCellGet(list, row_, PexoRow::kPetFolder));
}

// An empty kind is looked up as kKindOfNoKind. A kind that is not in the list gives -1 and leaves
// the selection as it was. When the index does change, the combo box's signal redraws the picture
// through kindChanged().
void PetEditDialog::PetKindSelect(const QString& kind) {
    const int at = kindCombo_->findText(kind.isEmpty() ? T::kKindOfNoKind : kind, Qt::MatchExactly);
    if (at >= 0) kindCombo_->setCurrentIndex(at);
}

void PetEditDialog::kindChanged() {
    image_->setPixmap(PetPictures::Picture(kindCombo_->currentText(), kPictureSize));
}

void PetEditDialog::done(int result) {
    BaseModule::FormPlaceSaveIn(T::kApp, this);
    QDialog::done(result);
}

IdouDialog::IdouDialog(QWidget* parent) : QDialog(parent, kToolDialog) {
    auto* layout = new QGridLayout(this);
    auto* toLabel = new QLabel(T::kMoveTo, this);
    toLabel->setObjectName(QStringLiteral("Label1"));
    newHolder_ = new QLabel(this);
    newHolder_->setObjectName(QStringLiteral("holderLabel_0"));
    auto* find = new QPushButton(T::kMoveFrom, this);
    find->setObjectName(QStringLiteral("FindCom"));
    find->setAutoDefault(false);
    oldHolder_ = new QLabel(this);
    oldHolder_->setObjectName(QStringLiteral("holderLabel_1"));
    for (QLabel* l : {newHolder_, oldHolder_}) {
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(320);
    }
    petCheck_ = new QCheckBox(T::kMoveFriends, this);
    petCheck_->setObjectName(QStringLiteral("PetCheck"));
    holderCheck_ = new QCheckBox(T::kMoveHolders, this);
    holderCheck_->setObjectName(QStringLiteral("HolderCheck"));
    layout->addWidget(toLabel, 0, 0);
    layout->addWidget(newHolder_, 0, 1);
    layout->addWidget(find, 1, 0);
    layout->addWidget(oldHolder_, 1, 1);
    layout->addWidget(petCheck_, 2, 1);
    layout->addWidget(holderCheck_, 3, 1);
    auto* buttons = new QHBoxLayout;
    QPushButton* decideButton = addButton(buttons, this, QStringLiteral("ExeCom_0"), T::kDecide);
    QPushButton* cancel = addButton(buttons, this, QStringLiteral("ExeCom_1"), T::kCancelNarrow);
    layout->addLayout(buttons, 4, 0, 1, 2);
    connect(find, &QPushButton::clicked, this, [this] { chooseSource(); });
    connect(decideButton, &QPushButton::clicked, this, [this] { decide(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    placeAndName(this, "IdouForm", T::kMoveCaption);
}

// Clears the last choice first, so the same dialog can be run again. exec() returns only when the
// dialog has closed, and the boxes are read after that whichever way it ended. A cancelled dialog
// may therefore still carry a settings file and ticks: the caller must look at ok before using the
// rest.
MoveChoice IdouDialog::pStart(const QString& postPetFolder) {
    source_.clear();
    ok_ = false;
    // Both labels start out equal, which decide() refuses, so a source has to be chosen before the
    // dialog can be accepted.
    newHolder_->setText(postPetFolder);
    oldHolder_->setText(postPetFolder);
    petCheck_->setChecked(true);
    holderCheck_->setChecked(false);
    exec();
    MoveChoice choice;
    choice.ok = ok_;
    choice.settingsFile = source_;
    choice.friendBook = petCheck_->isChecked();
    choice.holders = holderCheck_->isChecked();
    return choice;
}

// The path must match kSettingsPathPattern to be taken. One that does not, the empty path of a
// cancelled choice included, is put to the same test and leaves the earlier source and label in
// place. source_ keeps the whole file path, while the label shows only its folder.
void IdouDialog::chooseSource() {
    const QString path = PexoMessages::ChooseFile(this, newHolder_->text(), T::kSettingsPattern);
    if (AllDEF::WildcardMatch(path, T::kSettingsPathPattern)) {
        source_ = path;
        oldHolder_->setText(PexoPaths::FolderPartGet(path));
    } else {
        PexoMessages::Ok(this, T::kNoMoveSource, T::kTitle);
    }
}

void IdouDialog::decide() {
    if (newHolder_->text() == oldHolder_->text()) {
        PexoMessages::Ok(this, T::kSameHolder, T::kTitle);
        return;
    }
    // pStart() reads this after exec(). It stays false when the dialog is cancelled or closed.
    ok_ = true;
    accept();
}

void IdouDialog::done(int result) {
    BaseModule::FormPlaceSaveIn(T::kApp, this);
    QDialog::done(result);
}

KyouyuuDialog::KyouyuuDialog(PexoForm& form, QWidget* parent) : QDialog(parent, kToolDialog), form_(form) {
    auto* layout = new QVBoxLayout(this);
    friendCheck_ = new QCheckBox(T::kShareFriends, this);
    friendCheck_->setObjectName(QStringLiteral("FriendCheck"));
    holderCheck_ = new QCheckBox(T::kShareHolders, this);
    holderCheck_->setObjectName(QStringLiteral("HolderCheck"));
    // The ticks show the form's sharing as it is now; decide() compares against it again later.
    friendCheck_->setChecked(form_.sharing().friendBook);
    holderCheck_->setChecked(form_.sharing().holders);
    layout->addWidget(friendCheck_);
    layout->addWidget(holderCheck_);
    auto* buttons = new QHBoxLayout;
    QPushButton* decideButton = addButton(buttons, this, QStringLiteral("Exe_Com_0"), T::kDecide);
    QPushButton* cancel = addButton(buttons, this, QStringLiteral("Exe_Com_1"), T::kCancelNarrow);
    layout->addLayout(buttons);
    connect(decideButton, &QPushButton::clicked, this, [this] { decide(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    placeAndName(this, "KyouyuuForm", T::kShareCaption);
}

// Asks only when a tick differs from the form's current sharing: with the friend book shared and
// its box unticked the question appears, with both ticks unchanged the dialog simply closes.
// Refusing sets both ticks back and keeps the dialog open, so ShareSet() runs only after an OK.
void KyouyuuDialog::decide() {
    const PetSwap::Sharing now = form_.sharing();
    if (friendCheck_->isChecked() != now.friendBook || holderCheck_->isChecked() != now.holders) {
        if (!PexoMessages::OkCancel(this, T::kShareChange, T::kTitle)) {
            friendCheck_->setChecked(now.friendBook);
            holderCheck_->setChecked(now.holders);
            return;
        }
        form_.ShareSet(friendCheck_->isChecked(), holderCheck_->isChecked());
    }
    accept();
}

void KyouyuuDialog::done(int result) {
    BaseModule::FormPlaceSaveIn(T::kApp, this);
    QDialog::done(result);
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    const QString title = T::kApp;
    setWindowTitle(title + T::kAboutBack);
    auto* layout = new QGridLayout(this);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    // The first kind's pet picture, drawn at 32 pixels, serves as the icon.
    icon->setPixmap(PetPictures::Picture(T::kKinds.first(), 32));
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("lblTitle"));
    // The arg() calls bind before the +, so they fill the number pattern alone: 1, 2 and 3 give
    // "1.2.3", and a % in kVersionFront would be left as it is.
    auto* version = new QLabel(T::kVersionFront + QStringLiteral("%1.%2.%3")
                                                      .arg(T::kVersionMajor)
                                                      .arg(T::kVersionMinor)
                                                      .arg(T::kVersionRevision),
                               this);
    version->setObjectName(QStringLiteral("lblVersion"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    layout->addWidget(icon, 0, 0, 2, 1);
    layout->addWidget(titleLabel, 0, 1);
    layout->addWidget(version, 1, 1);
    layout->addWidget(ok, 2, 1, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    BaseModule::FormPlaceLoadIn(T::kApp, this, 0, 0);
}
