/*
 * Shows the pet list with its buttons and menus, passes the user's commands to PexoForm and
 * carries out what the form asks for through the functions made in links(). The window owns the
 * form, and the view reads the form's pet list through model_. Rows are counted from 1 in the
 * form, with 0 for none, but from 0 in the model; the selection handler and selectRow() convert
 * between them. After construction load() fills the form, and the first close unloads it and saves
 * the window's place.
 */
#include "petswitch/ui/pexo_window.h"

#include "foundation/ui/form_place.h"
#include "foundation/ui/table_model.h"
#include "petswitch/pexo_texts.h"
#include "petswitch/ui/pet_dialogs.h"
#include "petswitch/ui/pet_pictures.h"
#include "petswitch/ui/pexo_messages.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace T = PexoTexts;

namespace {

constexpr int kLargeIcon = 32;
constexpr int kSmallIcon = 16;

}  // namespace

PexoWindow::PexoWindow(std::function<bool(const QString&)> sendToMain, std::function<bool()> endOrdered,
                       QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      sendToMain_(std::move(sendToMain)),
      endOrdered_(std::move(endOrdered)) {
    setObjectName(QStringLiteral("PexoForm"));
    setWindowTitle(T::kCaption);
    // The form comes first because the image lists, the model and the button actions below all
    // reach into it.
    form_ = std::make_unique<PexoForm>(links());
    PetPictures::Fill(largeImages_, kLargeIcon);
    PetPictures::Fill(smallImages_, kSmallIcon);
    // The pet list is given pointers to this window's own image lists, so the destructor has to
    // take them back.
    form_->petList().setImageLists(&largeImages_, &smallImages_);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* holderRow = new QHBoxLayout;
    holderLabel_ = new QLabel(central);
    holderLabel_->setObjectName(QStringLiteral("HolderLabel"));
    holderLabel_->setFrameShape(QFrame::StyledPanel);
    holderLabel_->setMinimumWidth(300);
    auto* holderButton = new QPushButton(T::kSearch, central);
    holderButton->setObjectName(QStringLiteral("HolderCom"));
    holderRow->addWidget(holderLabel_, 1);
    holderRow->addWidget(holderButton);
    layout->addLayout(holderRow);

    model_ = new TableModel(&form_->petList(), this);
    petView_ = new QListView(central);
    petView_->setObjectName(QStringLiteral("PetListView"));
    petView_->setModel(model_);
    petView_->setSelectionMode(QAbstractItemView::SingleSelection);
    petView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    petView_->setMinimumSize(420, 220);
    layout->addWidget(petView_, 1);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& name, const QString& text, auto action) {
        auto* b = new QPushButton(text, central);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, action);
        buttons->addWidget(b);
        return b;
    };
    button(QStringLiteral("PexoCom"), T::kWake, [this] { form_->PetCall(); });
    button(QStringLiteral("EndCom"), T::kSleep, [this] { form_->PetReturn(2); });
    newButton_ = button(QStringLiteral("PetNewCom"), T::kNew, [this] { form_->PetNewCommand(); });
    button(QStringLiteral("PetEditCom"), T::kEdit, [this] { form_->EditCommand(); });
    layout->addLayout(buttons);
    setCentralWidget(central);

    connect(holderButton, &QPushButton::clicked, this, [this] { form_->HolderCommand(); });
    connect(petView_, &QListView::doubleClicked, this, [this] { form_->PetCall(); });
    // The selection model exists only once setModel() has run, and another setModel() would
    // replace it and lose this connection. Model row 0 goes to the form as 1, and an invalid index
    // as 0.
    connect(petView_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { form_->setSelectedRow(index.isValid() ? index.row() + 1 : 0); });
    buildMenus();
    // Taken last, when the buttons and menus are in place and count towards the size hint.
    setFixedSize(sizeHint());
}

// Left to Qt, child widgets are deleted in the base class's destructor, after form_ and the other
// members are gone. The view goes first because it uses the model.
PexoWindow::~PexoWindow() {
    // The view and its model go before the pet list they show.
    delete petView_;
    delete model_;
    form_->petList().setImageLists(nullptr, nullptr);
}

void PexoWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(T::kMenuFile);
    file->addAction(T::kMenuMove, this, [this] { form_->PetMoveCommand(); });
    file->addSeparator();
    file->addAction(T::kMenuEnd, this, [this] { close(); });
    QMenu* pet = menuBar()->addMenu(T::kMenuPet);
    pet->addAction(T::kMenuCall, this, [this] { form_->PetCall(); });
    pet->addAction(T::kMenuReturn, this, [this] { form_->PetReturn(2); });
    pet->addSeparator();
    // Kept, like newButton_, so that the enableNew link can switch the button and the menu entry
    // together.
    newAction_ = pet->addAction(T::kMenuRegist, this, [this] { form_->PetNewCommand(); });
    pet->addAction(T::kMenuEdit, this, [this] { form_->EditCommand(); });
    pet->addSeparator();
    pet->addAction(T::kMenuShare, this, [this] { form_->ShareCommand(); });
    QMenu* view = menuBar()->addMenu(T::kMenuView);
    viewLarge_ = view->addAction(T::kMenuLargeIcons, this, [this] { form_->ViewCommand(0); });
    viewList_ = view->addAction(T::kMenuList, this, [this] { form_->ViewCommand(1); });
    // Clicking a checkable entry toggles its own mark only; showView() then sets both marks, so
    // that just the current view is ticked.
    viewLarge_->setCheckable(true);
    viewList_->setCheckable(true);
    QMenu* help = menuBar()->addMenu(T::kMenuHelp);
    help->addAction(T::kMenuVersion, this, [this] { openAbout(); });
}

// The functions capture this window and look up its members when called, not when made. That lets
// the constructor call links() before the labels, buttons and view exist, as long as the form uses
// those links only later.
PexoLinks PexoWindow::links() {
    PexoLinks l;
    l.msgOk = [this](const QString& text) { PexoMessages::Ok(this, text, T::kTitle); };
    l.askYesNo = [this](const QString& text) { return PexoMessages::YesNo(this, text, T::kTitle, false); };
    // The delete question can come from inside the edit dialog, so it belongs to whichever modal
    // window is active rather than to this one behind it. The last argument preselects No, while
    // askYesNo above preselects Yes; without a display these are also the answers given.
    l.askDelete = [this](const QString& text) {
        return PexoMessages::YesNo(QApplication::activeModalWidget(), text, T::kDeleteTitle, true);
    };
    l.beep = [] { QApplication::beep(); };
    l.chooseFile = [this](const QString& folder, const QString& fileName) {
        return PexoMessages::ChooseFile(this, folder, fileName);
    };
    l.openEdit = [this](int row) { openEdit(row); };
    l.openMove = [this](const QString& folder) { return openMove(folder); };
    l.openShare = [this] { openShare(); };
    l.minimize = [this] { showMinimized(); };
    l.closeWindow = [this] { close(); };
    l.takeFocus = [this] { activateWindow(); };
    l.selectRow = [this](int row) { selectRow(row); };
    l.enableNew = [this](bool on) {
        newButton_->setEnabled(on);
        newAction_->setEnabled(on);
    };
    l.listChanged = [] {};
    l.folderChanged = [this] {
        // form_ is still null while PexoForm's own constructor runs, so a call from there is
        // passed over. load() sets the label itself later on.
        if (form_) holderLabel_->setText(form_->paths().postPet);
    };
    l.viewChanged = [this](int mode) { showView(mode); };
    // Calling an empty std::function would throw, so a window made without this function answers
    // false instead. endOrdered below works the same way.
    l.sendToMain = [this](const QString& line) { return sendToMain_ && sendToMain_(line); };
    l.endOrdered = [this] { return endOrdered_ && endOrdered_(); };
    return l;
}

// The folder is shown whether or not loading worked. On failure the window closes itself and the
// caller gets false; the saved place is loaded only on success.
bool PexoWindow::load() {
    const bool loaded = form_->load();
    holderLabel_->setText(form_->paths().postPet);
    if (!loaded) {
        close();
        return false;
    }
    BaseModule::FormPlaceLoadIn(T::kApp, this, 0, 0);
    return true;
}

// Mode 0 is the large icon view, and every other number gives the list. The model, the view and
// the two menu marks change together here. An empty grid size turns the grid off for the list, and
// static movement keeps pets from being dragged about, which icon mode would otherwise allow.
void PexoWindow::showView(int mode) {
    const bool large = mode == 0;
    model_->setLargeIcons(large);
    petView_->setViewMode(large ? QListView::IconMode : QListView::ListMode);
    petView_->setIconSize(large ? QSize(kLargeIcon, kLargeIcon) : QSize(kSmallIcon, kSmallIcon));
    petView_->setGridSize(large ? QSize(96, 72) : QSize());
    petView_->setMovement(QListView::Static);
    petView_->setResizeMode(QListView::Adjust);
    viewLarge_->setChecked(large);
    viewList_->setChecked(!large);
}

void PexoWindow::selectRow(int row) {
    // Row 0 and rows past the end are ignored, so the selection stays as it is. Row 1 becomes
    // model row 0, and a change of the current index reports the row back to the form.
    if (row < 1 || row > model_->rowCount()) return;
    petView_->setCurrentIndex(model_->index(row - 1, 0));
}

void PexoWindow::openEdit(int row) {
    PetEditDialog dialog(*form_, largeImages_, this);
    // Fills the fields before exec() shows the dialog and blocks until it closes.
    dialog.start(row);
    dialog.exec();
}

MoveChoice PexoWindow::openMove(const QString& postPetFolder) {
    IdouDialog dialog(this);
    return dialog.pStart(postPetFolder);
}

void PexoWindow::openShare() {
    KyouyuuDialog dialog(*form_, this);
    dialog.exec();
}

void PexoWindow::openAbout() {
    AboutDialog dialog(this);
    dialog.exec();
}

void PexoWindow::closeEvent(QCloseEvent* event) {
    if (!unloaded_) {
        // Set before unload(), so that a close asked for through the closeWindow link while
        // unloading does not start it again. Later closes are simply accepted.
        unloaded_ = true;
        form_->unload();
        BaseModule::FormPlaceSaveIn(T::kApp, this);
    }
    event->accept();
}
