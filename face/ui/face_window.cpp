/*
 * Puts the face form on the screen: a list, two toolbars and the separate target square. User
 * input is written into form_ or passed to its methods, and the form's changed signal leads back
 * to showForm, which copies its state into the widgets. What the form needs from the desktop, such
 * as dialogs, the clipboard and the paste, it calls through the ports. Table rows count from 1 and
 * model rows from 0, so the selection is converted in both directions. closeEvent winds everything
 * down once.
 */
#include "face/ui/face_window.h"

#include "companion/companion_link.h"
#include "face/face_images.h"
#include "face/face_texts.h"
#include "face/ui/target_window.h"
#include "foundation/tables/rows/face_row.h"
#include "foundation/ui/base_events.h"
#include "foundation/ui/common_dialogs.h"
#include "foundation/ui/form_place.h"
#include "foundation/ui/msg_out_module.h"
#include "foundation/ui/table_model.h"
#include "foundation/ui/windows_in_front.h"
#include "companion/popup_routines.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>

namespace {

// Sizes below are written in twips and divided by this to get pixels.
constexpr int kTwips = BaseModule::kTwipsPerPixel;

// A picture missing from "FaceImage.ini" or its folder: the desktop's own.
QStyle::StandardPixmap standardPicture(const QString& key) {
    if (key == u"OPEN") return QStyle::SP_DialogOpenButton;
    if (key == u"FIND") return QStyle::SP_FileDialogContentsView;
    if (key == u"COPY") return QStyle::SP_DialogApplyButton;
    if (key == u"LIST") return QStyle::SP_FileDialogListView;
    if (key == u"DETAIL") return QStyle::SP_FileDialogDetailedView;
    if (key == u"SAVE") return QStyle::SP_DialogSaveButton;
    if (key == u"DEL") return QStyle::SP_TrashIcon;
    // A key not listed above still gets an icon, so no button is left blank.
    return QStyle::SP_FileIcon;
}

// Enter in a combo or box runs `enter` and is consumed.
class EnterKeys : public QObject {
public:
    EnterKeys(QObject* parent, std::function<void()> enter) : QObject(parent), enter_(std::move(enter)) {}

protected:
    // Returning true ends the event here, so the watched widget does not act on Enter as well.
    // Key_Enter is the one on the keypad; other events pass through.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                enter_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> enter_;
};

}  // namespace

// ports() runs before the constructor's body has made any widget, so its lambdas hold only this
// and read the members when they are called.
FaceWindow::FaceWindow(CompanionLink& link, const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), link_(link), form_(std::make_unique<FaceForm>(programFolder, ports())) {
    setObjectName(QStringLiteral("FaceForm"));
    setWindowTitle(FaceTexts::kFormTag);
    // Has to come before buildToolbars, whose buttons look their icons up in this list.
    pictures_ = FaceImages::FaceImageListSet(programFolder);

    // The model works on the form's own table through a pointer rather than on a copy, so form_
    // must outlive its use.
    model_ = new TableModel(&form_->list(), this);
    listView_ = new QTreeView;
    listView_->setObjectName(QStringLiteral("FaceListView"));
    listView_->setModel(model_);
    listView_->setRootIsDecorated(false);
    listView_->setUniformRowHeights(true);
    listView_->setSelectionMode(QAbstractItemView::SingleSelection);
    listView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listView_->setToolTip(FaceTexts::kListHint);
    listView_->header()->setSectionsClickable(true);
    setCentralWidget(listView_);
    connect(listView_, &QTreeView::clicked, this, &FaceWindow::listClicked);
    // The clicked row is first carried into the table, so that the form's double-click handler
    // finds it selected.
    connect(listView_, &QTreeView::doubleClicked, this, [this] {
        listClicked();
        form_->listDoubleClick();
    });
    connect(listView_->header(), &QHeaderView::sectionClicked, this, [this](int section) { form_->columnClick(section); });
    connect(model_, &TableModel::displayChanged, this, &FaceWindow::showSelection);
    connect(model_, &QAbstractItemModel::modelReset, this, &FaceWindow::showSelection);

    // The hidden file menu: the target's context menu.
    fileMenu_ = new QMenu(FaceTexts::kFileMenu, this);
    fileMenu_->setObjectName(QStringLiteral("M_F"));
    QAction* end = fileMenu_->addAction(FaceTexts::kEndItem);
    end->setObjectName(QStringLiteral("M_F_END"));
    connect(end, &QAction::triggered, this, &QWidget::close);

    buildToolbars();
    // Needs fileMenu_, which is therefore built above. The window is not passed as its parent, so
    // the destructor deletes it.
    target_ = new TargetWindow(fileMenu_);
    connect(target_, &TargetWindow::clicked, this, &FaceWindow::comeForward);
    connect(target_, &TargetWindow::doubleClicked, this, [this] { FacePasteExe(true); });

    // Connected after buildToolbars, because showForm uses the combos and boxes made there.
    connect(form_.get(), &FaceForm::changed, this, &FaceWindow::showForm);
    connect(&link_, &CompanionLink::lineArrived, this, &FaceWindow::lineArrived);
    resize(4500 / kTwips, 4605 / kTwips);
}

FaceWindow::~FaceWindow() { delete target_; }

FaceForm::Ports FaceWindow::ports() {
    FaceForm::Ports ports;
    ports.openDialog = [this](const QString& folder) { return CommonModule::FileDialogShow(0, this, folder, 2, QString()); };
    ports.askYesNo = [this](const QString& question, const QString& title) {
        // No is the default button, so a stray Enter does not confirm.
        return QMessageBox::question(this, title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
               QMessageBox::Yes;
    };
    ports.beep = [] { QApplication::beep(); };
    ports.paste = [this](bool restore) { FacePasteExe(restore); };
    ports.clipboardSet = [](const QString& text) { BaseModule::ClipboardTextSet(text); };
    return ports;
}

// The first entry with the key wins; without one the style's own icon is used.
QIcon FaceWindow::picture(const QString& key) const {
    for (const auto& [name, path] : pictures_)
        if (name == key) return QIcon(path);
    return style()->standardIcon(standardPicture(key));
}

void FaceWindow::buildToolbars() {
    QToolBar* top = addToolBar(QStringLiteral("Toolbar1"));
    top->setObjectName(QStringLiteral("Toolbar1"));
    top->setMovable(false);
    top->setIconSize(QSize(16, 16));
    QAction* open = top->addAction(picture(QStringLiteral("OPEN")), QString());
    open->setToolTip(QStringLiteral("顔文字ファイルを読込む"));
    connect(open, &QAction::triggered, this, [this] { form_->openClick(); });

    findCombo_ = new QComboBox;
    findCombo_->setObjectName(QStringLiteral("FindCombo"));
    findCombo_->setEditable(true);
    // Typed text does not enter the list by itself; showForm fills the list from the form's
    // findHistory.
    findCombo_->setInsertPolicy(QComboBox::NoInsert);
    findCombo_->setToolTip(QStringLiteral("検索文字の入力"));
    findCombo_->setFixedWidth(2000 / kTwips);
    top->addWidget(findCombo_);
    // Keeps the form's text in step with each change, so the find button needs to pass no text.
    connect(findCombo_, &QComboBox::editTextChanged, this, [this](const QString& text) { form_->findText = text; });
    // The picked entry is stored before the check, which is given only a flag: true for a pick
    // from the list, false for Enter.
    connect(findCombo_, &QComboBox::activated, this, [this](int index) {
        form_->findText = findCombo_->itemText(index);
        form_->FindTextChk(true);
    });
    findCombo_->lineEdit()->installEventFilter(new EnterKeys(findCombo_, [this] { form_->FindTextChk(false); }));

    QAction* find = top->addAction(picture(QStringLiteral("FIND")), QString());
    find->setToolTip(QStringLiteral("検索をスタートする"));
    connect(find, &QAction::triggered, this, [this] { form_->findClick(); });
    QAction* copy = top->addAction(picture(QStringLiteral("COPY")), QString());
    copy->setToolTip(QStringLiteral("顔文字をクリップボードにコピーして張り付ける"));
    connect(copy, &QAction::triggered, this, [this] { form_->copyClick(); });
    top->addSeparator();

    fontCombo_ = new QComboBox;
    fontCombo_->setObjectName(QStringLiteral("FontSizeCombo"));
    fontCombo_->setEditable(true);
    fontCombo_->setInsertPolicy(QComboBox::NoInsert);
    fontCombo_->setToolTip(QStringLiteral("表示フォントの設定"));
    for (const char* size : FaceTexts::kFontSizes) fontCombo_->addItem(QString::fromLatin1(size));
    // The style may need more room than the fixed width gives, so the combo's own minimum wins
    // when it is larger.
    fontCombo_->setFixedWidth(qMax(600 / kTwips, fontCombo_->minimumSizeHint().width()));
    top->addWidget(fontCombo_);
    connect(fontCombo_, &QComboBox::activated, this, [this](int index) { form_->fontSizeSet(fontCombo_->itemText(index)); });
    fontCombo_->lineEdit()->installEventFilter(new EnterKeys(fontCombo_, [this] { form_->fontSizeSet(fontCombo_->currentText()); }));
    top->addSeparator();

    // The group is exclusive, so checking one of the two view actions unchecks the other.
    auto* views = new QActionGroup(this);
    listAction_ = top->addAction(picture(QStringLiteral("LIST")), QString());
    listAction_->setToolTip(QStringLiteral("顔文字のみ表示する"));
    detailAction_ = top->addAction(picture(QStringLiteral("DETAIL")), QString());
    detailAction_->setToolTip(QStringLiteral("顔文字と呼び方を表示する"));
    for (QAction* action : {listAction_, detailAction_}) {
        action->setCheckable(true);
        views->addAction(action);
    }
    // setChecked does not emit triggered, so this marks the button without calling setViewMode;
    // only the user's click reaches the form.
    listAction_->setChecked(true);
    connect(listAction_, &QAction::triggered, this, [this] { form_->setViewMode(FaceForm::kFacesAlone); });
    connect(detailAction_, &QAction::triggered, this, [this] { form_->setViewMode(FaceForm::kFacesAndReadings); });

    QToolBar* bottom = new QToolBar(QStringLiteral("Toolbar2"));
    bottom->setObjectName(QStringLiteral("Toolbar2"));
    bottom->setMovable(false);
    bottom->setIconSize(QSize(16, 16));
    addToolBar(Qt::BottomToolBarArea, bottom);
    faceBox_ = new QLineEdit(form_->faceText[0]);
    faceBox_->setObjectName(QStringLiteral("FaceText0"));
    faceBox_->setToolTip(QStringLiteral("顔文字の入力"));
    faceBox_->setFixedWidth(3000 / kTwips);
    readingBox_ = new QLineEdit(form_->faceText[1]);
    readingBox_->setObjectName(QStringLiteral("FaceText1"));
    readingBox_->setToolTip(QStringLiteral("顔文字の呼び名入力"));
    readingBox_->setFixedWidth(1000 / kTwips);
    bottom->addWidget(faceBox_);
    bottom->addWidget(readingBox_);
    // textEdited fires for the user's typing but not for setText, so showForm can write to the
    // boxes without the text coming back to the form.
    connect(faceBox_, &QLineEdit::textEdited, this, [this](const QString& text) { form_->faceText[0] = text; });
    connect(readingBox_, &QLineEdit::textEdited, this, [this](const QString& text) { form_->faceText[1] = text; });
    QAction* regist = bottom->addAction(picture(QStringLiteral("SAVE")), QString());
    regist->setToolTip(QStringLiteral("顔文字を登録する"));
    connect(regist, &QAction::triggered, this, [this] { form_->registClick(); });
    QAction* del = bottom->addAction(picture(QStringLiteral("DEL")), QString());
    del->setToolTip(QStringLiteral("顔文字を削除する"));
    connect(del, &QAction::triggered, this, [this] { form_->delClick(); });

    // Every button stays in sight: the window is never narrower than a toolbar.
    setMinimumWidth(qMax(top->sizeHint().width(), bottom->sizeHint().width()) + 4);
}

void FaceWindow::load() {
    // Asked for by the family: beside the window they write in when it has
    // no place of its own yet.
    BaseModule::FormPlaceLoadBeside(this, 1, 0);
    // The form loads first, because the controls below are set from its values.
    form_->load();
    // showForm leaves this combo and the view buttons alone, so they are brought in line here.
    fontCombo_->setEditText(QString::number(form_->ListFontSize));
    (form_->ListViewMode == FaceForm::kFacesAlone ? listAction_ : detailAction_)->setChecked(true);
    showForm();
}

void FaceWindow::showRegistered() {
    setWindowTitle(PopUpModule::CaptionWithVersion(FaceTexts::kFormTag));
    // Shown before it is measured, as the frame's size is not known until the window is on the
    // screen.
    show();
    // The target's bottom edge on the window's top edge, at its left edge;
    // below the window when there is no room above it on the screen.
    const QRect frame = frameGeometry();
    const QRect work = BaseModule::WorkArea(this);
    const QSize size(TargetWindow::kSize, TargetWindow::kSize);
    // With the frame's top at 10 and the work area's top at 0, y is 10 - kSize, which is negative
    // for any kSize above 10, and the target goes below instead. bottom() is the last row inside
    // the frame, hence the + 1 there.
    QPoint at(frame.left(), frame.top() - TargetWindow::kSize);
    // The window manager may still move the window down by its title bar.
    if (at.y() < work.top()) at.setY(frame.bottom() + 1 + BaseModule::kFrameHeight);
    target_->move(BaseModule::PlaceInside(at, size, work));
    target_->show();
    comeForward();
}

void FaceWindow::comeForward() {
    // Clears only the minimized bit, so a maximized window comes back maximized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    WindowsInFront::Bring(this);
}

// restore means that the face still has to go onto the clipboard. Without a reachable display it
// is put there for the user to paste by hand; when restore is false the clipboard is left as it
// is.
void FaceWindow::FacePasteExe(bool restore) {
    if (!paste_.available()) {
        if (restore) BaseModule::ClipboardTextSet(form_->faceText[0]);
        // The station's box: without a display it says its text on standard error.
        MsgOutModule::MsgOk(FaceTexts::kCannotPaste, MsgIcon::kInformation, 0, 1);
        return;
    }
    paste_.FacePasteExe(restore, form_->faceText[0], target_);
}

// Brings the widgets in line with the form. Each is written only when it differs, because setText
// would move the cursor of someone typing in the box.
void FaceWindow::showForm() {
    if (faceBox_->text() != form_->faceText[0]) faceBox_->setText(form_->faceText[0]);
    if (readingBox_->text() != form_->faceText[1]) readingBox_->setText(form_->faceText[1]);
    QStringList items;
    for (int i = 0; i < findCombo_->count(); ++i) items << findCombo_->itemText(i);
    if (items != form_->findHistory) {
        // clear and addItems change the edit text, and editTextChanged passes those changes on to
        // form_->findText. Setting the saved text last restores both the box and the form's copy.
        const QString text = findCombo_->currentText();
        findCombo_->clear();
        findCombo_->addItems(form_->findHistory);
        findCombo_->setEditText(text);
    }
    QFont font = listView_->font();
    if (font.pointSize() != form_->ListFontSize) {
        font.setPointSize(form_->ListFontSize);
        listView_->setFont(font);
    }
    // Only the view with readings has a header and a second column; the faces alone are shown as a
    // plain list.
    const bool report = form_->list().viewMode() == FaceForm::kFacesAndReadings;
    listView_->setHeaderHidden(!report);
    listView_->setColumnHidden(FaceRow::kReading, !report);
    // Fitting measures every cell, so it is repeated only when the font size or the number of rows
    // has changed since the last fit.
    if (font.pointSize() != fittedFontSize_ || form_->list().rowCount() != fittedRows_) fitColumns();
    showSelection();
}

void FaceWindow::fitColumns() {
    // Each column as wide as its faces or readings; the long title is cut.
    const Table& list = form_->list();
    const QFontMetrics metrics(listView_->font());
    for (int column = 0; column < list.columnCount(); ++column) {
        // 40 is the least text width and 16 the margin: an empty table gives columns of 56 pixels,
        // a widest text of 100 gives 116.
        int widest = 40;
        for (int row = 1; row <= list.rowCount(); ++row)
            widest = qMax(widest, metrics.horizontalAdvance(list.cell(row, column)));
        listView_->setColumnWidth(column, widest + 16);
    }
    fittedFontSize_ = listView_->font().pointSize();
    fittedRows_ = list.rowCount();
}

// Carries the table's selection to the view. Table row 3 is model row 2, and a row of 0 means that
// nothing is selected.
void FaceWindow::showSelection() {
    const int row = form_->selectedRow();
    if (row > 0) {
        const QModelIndex index = model_->index(row - 1, 0);
        // Setting the index only when it differs avoids needless selection changes, as this slot
        // runs on every table change and from showForm.
        if (listView_->currentIndex() != index) listView_->setCurrentIndex(index);
        listView_->scrollTo(index);
    } else {
        listView_->clearSelection();
    }
    if (form_->list().hasFocusRequest()) listView_->setFocus();
}

// The opposite way to showSelection: the view's current row becomes the table's only selected row,
// so model row 2 selects table row 3. Rows whose flag is already right are not touched. The form's
// click handler runs last, when the table agrees with the view.
void FaceWindow::listClicked() {
    const QModelIndex index = listView_->currentIndex();
    if (!index.isValid()) return;
    Table& list = form_->list();
    for (int row = 1; row <= list.rowCount(); ++row)
        if (list.isSelected(row) != (row == index.row() + 1)) list.setSelected(row, row == index.row() + 1);
    form_->listClick();
}

void FaceWindow::lineArrived(const QString& line) {
    // The form decides whether a line from the link ends the window; closing goes through
    // closeEvent like any other close.
    if (form_->lineArrived(line)) close();
}

void FaceWindow::closeEvent(QCloseEvent* event) {
    if (!unloaded_) {
        // Set before the steps below, so that another close event arriving while they run goes
        // straight to the base class instead of repeating them.
        unloaded_ = true;
        // No announcement goes out when QuitByMain is set.
        if (!form_->QuitByMain) link_.AnnounceQuit();
        target_->close();
        form_->unload();
        BaseModule::FormPlaceSave(this);
        BaseModule::DoEventsCount(100);
        // Emitted last, when the form is unloaded and the window's place saved, so listeners find
        // that work done.
        emit unloaded();
    }
    QMainWindow::closeEvent(event);
}
