/*
 * Shows the state of a SendListform as a modal Qt dialog and hands the user's actions back to it.
 * Each control wired up in build() calls a form method and then after(), which redraws from the
 * form and closes the dialog once the form is no longer Visible. The widgets therefore hold no
 * state of their own that counts: lists, ticks, chosen lines and the member frame are read from
 * the form on each refresh(). RecipientPicker makes the form first and the window when the form
 * asks to be shown, and it must delete the window before the form, because the window and its list
 * model keep references to it.
 */
#include "composer/ui/send_list_window.h"

#include "composer/picker/picker_texts.h"
#include "foundation/controls/msg_box_options.h"
#include "foundation/ui/form_place.h"
#include "foundation/ui/msg_out_module.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ComposeWindowUi {

using namespace ComposePicker;
namespace PickerTexts = ComposePicker::Texts;

namespace {

// The lists' fixed-pitch font: the station's, else Debian's IPA Gothic, whose
// full-width letters are two blanks wide, so the padded columns line up.
QFont ListFont() {
    QFont font;
    // The families are tried in this order; the last two are one font under its Latin and its
    // Japanese name.
    font.setFamilies({PickerTexts::Text(PickerTexts::kListFont), QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック")});
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(PickerTexts::kListFontPoints);
    return font;
}

// A line as shown: the TAB after a padded column is one more blank.
QString Shown(const QString& line) { return QString(line).replace(u'\t', u' '); }

// The button starts without a parent and gets one when the layout holding it is set on a window.
QPushButton* Button(const QString& caption, const QString& name) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    // In a dialog a push button is auto-default, so Return could press it; with this off, Return
    // in a list confirms nothing by accident.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// The main list as the view sees it: the form's lines, shown as they are,
// each with its tick.
class SendListModel : public QAbstractListModel {
public:
    // Keeps a reference and no copy, so a change of the form's lines must be followed by reset(),
    // and a change of ticks by ticksChanged(), or the view goes on with old rows.
    SendListModel(SendListform& form, QObject* parent) : QAbstractListModel(parent), form_(form) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat list: a valid parent is a line, and lines have no children.
        return parent.isValid() ? 0 : int(form_.SendList.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // The form may already have fewer lines than the view last heard of, so a row past the end
        // gives an empty value instead of being read.
        if (!index.isValid() || index.row() >= int(form_.SendList.size())) return {};
        const PickerLine& line = form_.SendList[index.row()];
        if (role == Qt::DisplayRole) return Shown(line.text);
        if (role == Qt::CheckStateRole) return line.ticked ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable : Qt::NoItemFlags;
    }
    // Changes nothing itself: the tick goes through the ticked callback to the form, and the
    // refresh() that follows reports the new state with ticksChanged(). Roles other than the tick
    // are refused.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::CheckStateRole || !index.isValid()) return false;
        if (ticked) ticked(index.row(), value.toInt() == Qt::Checked);
        return true;
    }
    // A reset makes the view forget its current line, which is why refresh() sets the current
    // index again afterwards.
    void reset() {
        beginResetModel();
        endResetModel();
    }
    // For an unchanged set of lines: the view repaints the ticks and keeps its rows. An empty list
    // has no first or last index to name, hence the test.
    void ticksChanged() {
        if (!form_.SendList.empty())
            emit dataChanged(index(0), index(int(form_.SendList.size()) - 1), {Qt::CheckStateRole});
    }
    // Set by SendListWindow::build(); while it is empty, a tick is accepted and goes nowhere.
    std::function<void(int line, bool on)> ticked;

private:
    SendListform& form_;
};

namespace {

class CandidateWindow : public QDialog {
public:
    CandidateWindow(QWidget* parent, const QStringList& candidates) : QDialog(parent) {
        setObjectName(QStringLiteral("ComplexchkForm"));
        setWindowTitle(PickerTexts::Text(PickerTexts::kCandidateCaption));
        list_ = new QListWidget;
        list_->setObjectName(QStringLiteral("CompList"));
        list_->setFont(ListFont());
        list_->addItems(candidates);
        if (!candidates.isEmpty()) list_->setCurrentRow(0);
        auto* ok = Button(PickerTexts::Text(PickerTexts::kConfirm), QStringLiteral("Exe_Com"));
        auto* cancel = Button(PickerTexts::Text(PickerTexts::kCandidateCancel), QStringLiteral("END_Com"));
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        auto* all = new QVBoxLayout(this);
        all->addWidget(list_);
        all->addLayout(buttons);
        connect(ok, &QPushButton::clicked, this, [this] {
            // Both are asked because a list can have a current row with nothing selected, and an
            // empty list has current row -1. The window stays open after the message.
            if (list_->currentRow() < 0 || list_->selectedItems().isEmpty()) {
                MsgOutModule::MsgOk(PickerTexts::Text(PickerTexts::kNoCandidateChosen), MsgIcon::kQuestion, 0, 1);
                return;
            }
            // Rows count from 0 and the answer from 1: the first line, row 0, gives 1, which
            // leaves 0 free for a window closed without a choice.
            result = list_->currentRow() + 1;
            hide();
            QDialog::done(Accepted);
        });
        // A double click presses the confirm button, so it passes the same check and sets the
        // result in the same place.
        connect(list_, &QListWidget::itemDoubleClicked, ok, &QPushButton::click);
        connect(cancel, &QPushButton::clicked, this, [this] {
            result = -1;
            QDialog::done(Rejected);
        });
        resize(420, 260);
    }
    // Stays 0 when the window is closed by Escape or its close box, since just the two buttons
    // write it. The name hides QDialog::result(), which would give Accepted or Rejected instead of
    // the number.
    int result = 0;

private:
    QListWidget* list_;
};

}  // namespace

int ChooseCandidate(QWidget* parent, const QStringList& candidates) {
    CandidateWindow window(parent, candidates);
    window.exec();
    return window.result;
}

// The form must outlive this window. Nothing of the form's state is shown yet: the lists stay
// empty until the first refresh(), which runModal() makes before the window appears.
SendListWindow::SendListWindow(SendListform& form, std::function<bool()> shellClosing, QWidget* parent)
    : QDialog(parent), form_(form), shellClosing_(std::move(shellClosing)) {
    setObjectName(QStringLiteral("SendListform"));
    setWindowTitle(PickerTexts::Text(PickerTexts::kCaption));
    build();
    resize(860, 430);
    BaseModule::FormPlaceLoad(this, 0, 0);
}

SendListWindow::~SendListWindow() = default;

void SendListWindow::build() {
    findOpt_ = new QButtonGroup(this);
    auto* searchRow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(PickerTexts::Text(PickerTexts::kFindColumns[i]));
        option->setObjectName(QStringLiteral("FindOpt%1").arg(i));
        // The button's id is the column number: FindOptClick() receives it, and refresh() uses
        // form_.FindColumn to find the button to check.
        findOpt_->addButton(option, i);
        searchRow->addWidget(option);
    }
    findOpt_->button(0)->setChecked(true);
    findCombo_ = new QComboBox;
    findCombo_->setObjectName(QStringLiteral("FindCombo"));
    findCombo_->setEditable(true);
    // The combo may not add typed texts itself; its items are a copy of form_.FindHistory, made in
    // refresh().
    findCombo_->setInsertPolicy(QComboBox::NoInsert);
    findCombo_->setMinimumContentsLength(16);
    // The filter sits on the combo and on its line edit, so Return, Enter and Tab start a search
    // whichever of the two receives the key.
    findCombo_->installEventFilter(this);
    findCombo_->lineEdit()->installEventFilter(this);
    // Made without a caption; refresh() sets it from form_.SearchCaption.
    searchCom_ = Button(QString(), QStringLiteral("SearchCom"));
    searchRow->addWidget(findCombo_, 1);
    searchRow->addWidget(searchCom_);

    sendList_ = new QListView;
    sendList_->setObjectName(QStringLiteral("SendList"));
    model_ = new SendListModel(form_, this);
    sendList_->setModel(model_);
    sendList_->setFont(ListFont());
    // Thousands of lines of one height: no line is measured on its own.
    sendList_->setUniformItemSizes(true);
    sendList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    const QString labels[2] = {PickerTexts::Text(PickerTexts::kToLabel), PickerTexts::Text(PickerTexts::kCcLabel)};
    auto* right = new QGridLayout;
    for (int list = 0; list < 2; ++list) {
        selected_[list] = new QListWidget;
        selected_[list]->setObjectName(QStringLiteral("SelectedList%1").arg(list));
        selected_[list]->setFont(ListFont());
        auto* in = Button(QStringLiteral("→"), QStringLiteral("MoveCom%1").arg(list * 2));
        auto* out = Button(QStringLiteral("←"), QStringLiteral("MoveCom%1").arg(list * 2 + 1));
        auto* up = Button(QStringLiteral("▲"), QStringLiteral("MOV3_Com%1").arg(list * 2));
        auto* down = Button(QStringLiteral("▼"), QStringLiteral("MOV3_Com%1").arg(list * 2 + 1));
        for (QPushButton* b : {in, out, up, down}) b->setFixedWidth(32);
        auto* moves = new QVBoxLayout;
        moves->addWidget(in);
        moves->addWidget(out);
        moves->addStretch();
        auto* order = new QVBoxLayout;
        order->addWidget(up);
        order->addWidget(down);
        order->addStretch();
        // Three grid rows a list: To has its label in row 0 and its list in row 1, Cc has rows 3
        // and 4, and row 2 between them takes the two exchange buttons.
        const int row = list * 3;
        right->addWidget(new QLabel(labels[list]), row, 1);
        right->addLayout(moves, row + 1, 0);
        right->addWidget(selected_[list], row + 1, 1);
        right->addLayout(order, row + 1, 2);
        // MoveCom(0..3) beside the lists, MOV3_Com(0..3) up and down in them.
        // (A flag rather than a member pointer: GCC with the sanitizers takes
        // a captured member pointer for maybe uninitialized.)
        QPushButton* const buttons[] = {in, out, up, down};
        for (int b = 0; b < 4; ++b) {
            // Example: the down button of the Cc list has list 1 and b 3, so index is 1 * 2 + 3 %
            // 2 = 3 and within is true, which calls Mov3Com(3). The Cc list's "→" has b 0 and
            // calls MoveCom(2).
            const int index = list * 2 + b % 2;
            const bool within = b >= 2;
            connect(buttons[b], &QPushButton::clicked, this, [this, index, within] {
                if (within)
                    form_.Mov3Com(index);
                else
                    form_.MoveCom(index);
                after();
            });
        }
        connect(selected_[list], &QListWidget::itemPressed, this, [this, list](QListWidgetItem* item) {
            if (updating_) return;
            // The row is read before after() runs, because refresh() clears this list and deletes
            // the item with it; item must not be used after that call.
            form_.SelectedMouseDown(list, selected_[list]->row(item));
            after();
        });
    }
    // Between the two lists: Cc to To and To to Cc.
    auto* toTo = Button(QStringLiteral("▲"), QStringLiteral("MOV2_Com0"));
    auto* toCc = Button(QStringLiteral("▼"), QStringLiteral("MOV2_Com1"));
    auto* between = new QHBoxLayout;
    between->addStretch();
    between->addWidget(toTo);
    between->addWidget(toCc);
    between->addStretch();
    right->addLayout(between, 2, 1);
    connect(toTo, &QPushButton::clicked, this, [this] {
        form_.Mov2Com(0);
        after();
    });
    connect(toCc, &QPushButton::clicked, this, [this] {
        form_.Mov2Com(1);
        after();
    });

    memberImage_ = new QToolButton;
    memberImage_->setObjectName(QStringLiteral("MemberImage"));
    memberImage_->setText(PickerTexts::Text(PickerTexts::kMemberCaption));
    memberImage_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    memberImage_->hide();
    auto* exe = Button(PickerTexts::Text(PickerTexts::kConfirm), QStringLiteral("Exe_Com"));
    auto* end = Button(PickerTexts::Text(PickerTexts::kCancel), QStringLiteral("END_Com"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(memberImage_);
    bottom->addStretch();
    bottom->addWidget(exe);
    bottom->addWidget(end);

    auto* lists = new QHBoxLayout;
    lists->addWidget(sendList_, 3);
    lists->addLayout(right, 2);
    auto* all = new QVBoxLayout(this);
    all->addLayout(searchRow);
    all->addLayout(lists, 1);
    all->addLayout(bottom);

    // The member frame floats over the lists; it is dragged by its border.
    memberFrame_ = new QFrame(this);
    // The frame is in no layout, so its position comes from placeMemberFrame() and from the drag
    // in eventFilter().
    memberFrame_->setObjectName(QStringLiteral("MemberFrame"));
    memberFrame_->setFrameShape(QFrame::Panel);
    memberFrame_->setFrameShadow(QFrame::Raised);
    // Without a filled background the lists underneath would show through the frame.
    memberFrame_->setAutoFillBackground(true);
    memberCaption_ = new QLabel;
    auto* visi = new QToolButton;
    visi->setObjectName(QStringLiteral("VisiCom"));
    visi->setText(QStringLiteral("-"));
    grpList_ = new QListWidget;
    grpList_->setObjectName(QStringLiteral("GrpList"));
    grpList_->setFont(ListFont());
    auto* head = new QHBoxLayout;
    head->addWidget(memberCaption_, 1);
    head->addWidget(visi);
    auto* frameLayout = new QVBoxLayout(memberFrame_);
    frameLayout->setContentsMargins(6, 4, 6, 6);
    frameLayout->addLayout(head);
    frameLayout->addWidget(grpList_);
    // A fixed size: its layout may not grow it past the lists it lies on.
    memberFrame_->setFixedSize(420, 170);
    memberFrame_->hide();
    memberFrame_->installEventFilter(this);

    // idClicked comes from a user's click and not from setChecked(), so refresh() can check an
    // option without calling the form again.
    connect(findOpt_, &QButtonGroup::idClicked, this, [this](int column) {
        form_.FindOptClick(column);
        after();
    });
    connect(searchCom_, &QPushButton::clicked, this, &SendListWindow::search);
    model_->ticked = [this](int line, bool on) {
        if (updating_) return;
        form_.SetTicked(line, on);
        after();
    };
    connect(sendList_, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (updating_) return;
        form_.SendListClick(index.row());
        after();
    });
    connect(grpList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        form_.GrpListClick(grpList_->row(item));
        after();
    });
    // A double click is reported as a click first, so the form gets GrpListClick() before
    // GrpListDblClick().
    connect(grpList_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        form_.GrpListDblClick(grpList_->row(item));
        after();
    });
    connect(visi, &QToolButton::clicked, this, [this] {
        // The flag in the form is changed, not the frame: a frame hidden directly would come back
        // at the next refresh().
        form_.MemberShown = false;
        after();
    });
    connect(memberImage_, &QToolButton::clicked, this, [this] {
        form_.MemberShown = !form_.MemberShown;
        after();
    });
    connect(exe, &QPushButton::clicked, this, [this] {
        form_.ExeCom();
        after();
    });
    // This cancel also closes through after() and so ends with Accepted. The dialog's code does
    // not tell confirm from cancel; the caller's answer comes from SendListStart().
    connect(end, &QPushButton::clicked, this, [this] {
        form_.EndCom();
        after();
    });
}

void SendListWindow::search() {
    form_.SearchCom(findCombo_->currentText());
    after();
}

// The step that ends a form call made from a control. The form closes the picker by clearing
// Visible; done() then ends the exec() that runModal() waits in. A window that is not on screen is
// just refreshed.
void SendListWindow::after() {
    refresh();
    if (!form_.Visible && isVisible()) {
        hide();
        QDialog::done(Accepted);
    }
}

void SendListWindow::refresh() {
    // While this is set, the handlers for ticks, main list clicks and presses in the chosen lists
    // return at once, so filling the widgets cannot call back into the form. It must be cleared on
    // the way out, or those lists would stop responding.
    updating_ = true;
    setWindowTitle(form_.Caption());
    searchCom_->setText(form_.SearchCaption);
    if (QAbstractButton* option = findOpt_->button(form_.FindColumn)) option->setChecked(true);
    // Clearing and refilling the combo changes its edit text, so what the user typed is kept and
    // put back.
    const QString typed = findCombo_->currentText();
    // The history counts as changed when its length or its first entry differs from the items
    // shown. Otherwise the items are left alone.
    if (findCombo_->count() != form_.FindHistory.size() ||
        (findCombo_->count() > 0 && findCombo_->itemText(0) != form_.FindHistory.value(0))) {
        findCombo_->clear();
        findCombo_->addItems(form_.FindHistory);
        findCombo_->setCurrentText(typed);
    }

    const int count = int(form_.SendList.size());
    // A full reset is made for a new list generation or another line count; after a mere tick,
    // thousands of lines keep their rows. A new list of the same length is recognised by
    // ListGeneration alone. shownCount_ starts at -1, which no list can have, so the first
    // refresh() always resets.
    if (shownGeneration_ != form_.ListGeneration || count != shownCount_) {
        model_->reset();
        shownGeneration_ = form_.ListGeneration;
        shownCount_ = count;
    } else {
        model_->ticksChanged();
    }
    // An index outside the list, such as -1, sets no current line and does not scroll.
    if (form_.ListIndex >= 0 && form_.ListIndex < count) {
        const QModelIndex current = model_->index(form_.ListIndex);
        sendList_->setCurrentIndex(current);
        // The first line is in sight at the top left; any other needs the
        // lines laid out first, which a hidden list would do only for this.
        if (form_.ListIndex == 0) {
            sendList_->scrollToTop();
            sendList_->horizontalScrollBar()->setValue(sendList_->horizontalScrollBar()->minimum());
        } else {
            sendList_->scrollTo(current);
        }
    }
    for (int list = 0; list < 2; ++list) {
        // Both chosen lists are rebuilt each time, so their current rows are lost and set again
        // from SelectedIndex; an index out of range leaves a list without one.
        selected_[list]->clear();
        for (const ChosenLine& line : form_.SelectedList[list]) selected_[list]->addItem(Shown(line.text));
        if (form_.SelectedIndex[list] >= 0 && form_.SelectedIndex[list] < selected_[list]->count())
            selected_[list]->setCurrentRow(form_.SelectedIndex[list]);
    }
    // Rebuilt when the length or the caption differs. A click on a member also ends here, and with
    // both unchanged the list keeps its current row.
    if (grpList_->count() != form_.GrpList.size() || memberCaption_->text() != form_.MemberCaption) {
        grpList_->clear();
        for (const QString& member : form_.GrpList) grpList_->addItem(Shown(member));
        memberCaption_->setText(form_.MemberCaption);
    }
    placeMemberFrame();
    memberFrame_->setVisible(form_.MemberShown);
    if (form_.MemberShown) memberFrame_->raise();
    // The button follows the member list, not the frame, so a hidden frame can be brought back as
    // long as there are members.
    memberImage_->setVisible(!form_.GrpList.isEmpty());
    updating_ = false;
}

void SendListWindow::placeMemberFrame() {
    // Placed once the window is laid out: first at the foot of the main
    // list, and always inside the window.
    if (!isVisible()) return;
    // The starting place is set once; later calls keep the place the user dragged the frame to and
    // just bound it.
    if (!framePlaced_) {
        const QRect area = sendList_->geometry();
        memberFrame_->move(area.left() + 12, area.bottom() - memberFrame_->height() - 12);
        framePlaced_ = true;
    }
    // The range for the frame's top left corner. In a window of 860 by 430 the frame of 420 by 170
    // may have x from 0 to 439 and y from 0 to 259. In a window 300 wide the right bound would be
    // -121; qMax raises it to 0, so the frame lies at the left edge. A frame dragged too far comes
    // back at the next refresh().
    const QRect inside = rect().adjusted(0, 0, -memberFrame_->width(), -memberFrame_->height());
    memberFrame_->move(qBound(inside.left(), memberFrame_->x(), qMax(inside.left(), inside.right())),
                       qBound(inside.top(), memberFrame_->y(), qMax(inside.top(), inside.bottom())));
}

void SendListWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The refresh() in runModal() comes before the window is visible and so places nothing; this
    // call does it once there is a layout to measure.
    placeMemberFrame();
}

// Blocks until after() or reject() ends the dialog. The result of exec() is not used, since the
// outcome is kept in the form.
void SendListWindow::runModal() {
    refresh();
    sendList_->setFocus();
    exec();
}

// Closes directly and not through after(), so the window goes whatever EndCom() leaves in Visible.
// The widgets are brought up to date by the refresh() before the next showing.
void SendListWindow::reject() {
    // Escape and the close box: a cancel.
    form_.EndCom();
    hide();
    QDialog::done(Rejected);
}

void SendListWindow::closeEvent(QCloseEvent* event) {
    // With no shellClosing function given, a close is treated as a cancel.
    if (shellClosing_ && shellClosing_()) {
        BaseModule::FormPlaceSave(this);
        event->accept();
        return;
    }
    // Only hidden: the picker lives as long as the composer.
    event->ignore();
    reject();
}

bool SendListWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == findCombo_ || watched == findCombo_->lineEdit()) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
            // Tab searches too, instead of moving the focus to the next control.
            search();
            return true;  // the key is used up
        }
    }
    const QEvent::Type type = event->type();
    const bool mouseEvent = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                            type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
    if (watched == memberFrame_ && mouseEvent) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        switch (type) {
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton) {
                dragging_ = true;
                // Global positions are used because the frame moves under the mouse, which would
                // shift positions measured inside it.
                dragStart_ = mouse->globalPosition().toPoint();
                frameStart_ = memberFrame_->pos();
            }
            return true;
        case QEvent::MouseMove:
            // Example: a drag begun at (500, 300) with the frame at (12, 200) and now at (530,
            // 290) puts the frame at (42, 190).
            if (dragging_) memberFrame_->move(frameStart_ + mouse->globalPosition().toPoint() - dragStart_);
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: dragging_ = false; return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

RecipientPicker::RecipientPicker(Links links) : links_(std::move(links)) {}

RecipientPicker::~RecipientPicker() {
    // The window goes first because it refers to the form, which is destroyed with the members
    // after this body. It has no parent that would delete it, and after unload() the pointer is
    // already null.
    delete window_.data();
}

void RecipientPicker::make() {
    // Later calls do nothing. unload() leaves form_ set as well, so the form is made and loaded
    // once for a picker.
    if (form_) return;
    PickerLinks links;
    links.setState = links_.setState;
    links.shiftDown = [] { return QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier); };
    // Lets the windows repaint during long work but holds back keys and clicks, so the user cannot
    // start another form action in the middle of one.
    links.pumpEvents = [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    // Runs the work from the event loop, after the code that asked for it has returned.
    links.later = [](std::function<void()> work) { QTimer::singleShot(0, qApp, std::move(work)); };
    links.chooseCandidate = [this](const QStringList& candidates) {
        // The candidate window belongs to the picker while that is on screen, else to whichever
        // window of the program is active.
        return ChooseCandidate(window_ && window_->isVisible() ? window_.data() : QApplication::activeWindow(),
                               candidates);
    };
    links.showModal = [this] {
        if (!window_) window_ = new SendListWindow(*form_, links_.shellClosing);
        // Takes off the hourglass that request() put on and puts it back after the picker closes.
        // The two calls must stay paired, since request() removes one cursor at its end.
        QApplication::restoreOverrideCursor();
        window_->runModal();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    };
    // form_ is assigned before Load() runs, because the showModal link reads form_. Without a
    // files function the form gets default PickerFiles.
    form_ = std::make_unique<SendListform>(links_.files ? links_.files() : PickerFiles{}, links);
    form_->Load();
}

bool RecipientPicker::request(int target, int scope, QString& to, QString& cc, int mode) {
    make();
    // The hourglass while the lists are read, not while the picker shows.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool answer = form_->SendListStart(target, scope, to, cc, mode);
    QApplication::restoreOverrideCursor();
    // Both texts are overwritten whatever the answer is, so a caller finds the form's texts in
    // them after false too.
    to = form_->RecipientTexts[0];
    cc = form_->RecipientTexts[1];
    return answer;
}

void RecipientPicker::restart() {
    // Without a form there is nothing to read again; the first make() loads the lists itself.
    if (!form_) return;
    form_->ReStartCom();
    if (window_) window_->refresh();
}

void RecipientPicker::unload() {
    if (!form_) return;
    if (window_) {
        // The place is saved while the window still exists. Deleting the window sets window_ to
        // null, so neither restart() nor the destructor touches it again.
        BaseModule::FormPlaceSave(window_);
        delete window_.data();
    }
    form_->Unload();
}

}  // namespace ComposeWindowUi
