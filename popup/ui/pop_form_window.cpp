/*
 * Shows the state of a PopForm in a main window and passes clicks, keys and menu choices back to
 * it. The constructor builds the tool bar, lists, menus and status bar once; after that the form's
 * changed signal runs refresh and its layoutWanted signal runs layOut. No decision about mail is
 * taken here: a handler calls the form, and the widgets are then set from the form's fields. The
 * separator's place is shared with the form through SepTop and SepFirst. The end can start in the
 * form or at the close box, and closing_ keeps the two paths from calling each other in a circle.
 */
#include "popup/ui/pop_form_window.h"

#include "companion/popup_routines.h"
#include "foundation/settings/settings_names.h"
#include "foundation/ui/form_place.h"
#include "foundation/ui/node_list_view.h"
#include "platform/x11_windows.h"
#include "popup/popup_texts.h"
#include "popup/shell/pop_form.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

using namespace PopUpTexts;

namespace {

constexpr int kTwips = BaseModule::kTwipsPerPixel;
constexpr int kClockMs = 1000;

// A picture that matches none of the names gets the close button, so the caller has an icon in
// every case.
QStyle::StandardPixmap StandInIcon(const QString& picture) {
    if (picture == kPicFront) return QStyle::SP_TitleBarShadeButton;
    if (picture == kPicBack) return QStyle::SP_TitleBarUnshadeButton;
    if (picture == kKeyMailRecv) return QStyle::SP_ArrowDown;
    if (picture == kKeyMailSend) return QStyle::SP_ArrowUp;
    if (picture == kKeyReflesh) return QStyle::SP_BrowserReload;
    if (picture == kKeySet) return QStyle::SP_FileDialogInfoView;
    if (picture == kKeyIcon) return QStyle::SP_FileDialogContentsView;
    if (picture == kKeyList) return QStyle::SP_FileDialogListView;
    if (picture == kKeyDetail) return QStyle::SP_FileDialogDetailedView;
    return QStyle::SP_DialogCloseButton;
}

}  // namespace

// The form is held by reference and must outlive the window. Its buttons must already be set up,
// because buildToolBar makes the actions from them only once and refresh looks one up by number.
PopFormWindow::PopFormWindow(PopForm& form, QWidget* parent) : QMainWindow(parent), form_(form) {
    setObjectName(kSection);
    setProperty("Tag", kTag);
    // A new list raises the window but leaves the focus where the user types.
    setAttribute(Qt::WA_ShowWithoutActivating);
    buildToolBar();
    buildLists();
    buildMenus();
    panel1_ = new QLabel(this);
    panel1_->setObjectName(QStringLiteral("Panel1"));
    clock_ = new QLabel(this);
    clock_->setObjectName(QStringLiteral("Panel2"));
    statusBar()->addWidget(panel1_, 1);
    statusBar()->addPermanentWidget(clock_);
    auto* clockTimer = new QTimer(this);
    connect(clockTimer, &QTimer::timeout, this,
            [this] { clock_->setText(QDateTime::currentDateTime().toString(QStringLiteral("HH:mm"))); });
    clockTimer->start(kClockMs);
    // Set once by hand, as the timer's first tick comes only after kClockMs and the panel would be
    // empty until then.
    clock_->setText(QDateTime::currentDateTime().toString(QStringLiteral("HH:mm")));

    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, [this] { form_.keyF5(); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { form_.keyEscape(); });

    connect(&form_, &PopForm::changed, this, &PopFormWindow::refresh);
    connect(&form_, &PopForm::layoutWanted, this, &PopFormWindow::layOut);
    // Runs for every cause of the end, so the window's place is saved here. After the close box,
    // closing_ is already set and the running close goes on; otherwise close() is called, and
    // closeEvent finds the form ended.
    connect(&form_, &PopForm::finished, this, [this] {
        BaseModule::FormPlaceSave(this);
        if (!closing_) close();
    });
    // Brings the widgets to the form's present state, since no changed signal may have come since
    // the connections were made.
    refresh();
}

PopFormWindow::~PopFormWindow() = default;

void PopFormWindow::buildToolBar() {
    toolBar_ = addToolBar(QStringLiteral("Toolbar1"));
    toolBar_->setObjectName(QStringLiteral("Toolbar1"));
    toolBar_->setMovable(false);
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The group is exclusive, so checking one style button releases the one checked before.
    auto* group = new QActionGroup(this);
    const auto& buttons = form_.buttons();
    for (size_t i = 0; i < buttons.size(); ++i) {
        const PopForm::Button& b = buttons[i];
        // A separator has no key and gets no entry in actions_, but it still uses up a number in
        // the form's button list.
        if (b.style == ToolStyle::Separator) {
            toolBar_->addSeparator();
            continue;
        }
        QAction* action = toolBar_->addAction(b.tip);
        action->setObjectName(b.key);
        if (b.style == ToolStyle::Group) {
            action->setCheckable(true);
            group->addAction(action);
        }
        // ToolbarClick counts from 1 and includes the separators. With a button, a separator and a
        // button, the two actions pass 1 and 3.
        const int index = int(i) + 1;
        connect(action, &QAction::triggered, this, [this, index] {
            form_.ToolbarClick(index);
            // A press shows nothing of its own: the buttons show the rules' state.
            if (!form_.ended()) refresh();
        });
        actions_.insert(b.key, action);
    }
    // The receive and send buttons show the main program's state only.
    for (const QString& key : {kKeyMailRecv, kKeyMailSend})
        if (QAction* action = actions_.value(key)) action->setCheckable(true);
}

void PopFormWindow::buildLists() {
    splitter_ = new QSplitter(Qt::Vertical, this);
    splitter_->setObjectName(QStringLiteral("HV_SepaL"));
    splitter_->setChildrenCollapsible(false);
    mailList_ = new NodeListView(form_.PopUpList, splitter_);
    mailList_->setObjectName(QStringLiteral("PopUpList"));
    spamList_ = new NodeListView(form_.MeiWakuList, splitter_);
    spamList_->setObjectName(QStringLiteral("MeiWakuList"));
    // The separator stops 15 half heights of "W" from either edge.
    const int limit = qRound(QFontMetricsF(font()).height() / 2 * 15);
    // With a font height of 16 pixels the limit is 16 / 2 * 15 = 120 pixels for each list.
    mailList_->setMinimumHeight(limit);
    spamList_->setMinimumHeight(limit);
    // Stays hidden until layOut finds SpamShown set.
    spamList_->hide();
    setCentralWidget(splitter_);
    // A click on a column's title sorts the list by the rules.
    mailList_->columnClick = [this](int column) { form_.ColumnClick(false, column); };
    spamList_->columnClick = [this](int column) { form_.ColumnClick(true, column); };
    // One mouse click may arrive through both this signal and the next. That is harmless, because
    // MailListClick only restarts its wait and a single request follows.
    connect(mailList_, &NodeListView::rowPicked, this, [this] { form_.MailListClick(); });
    connect(mailList_, &QAbstractItemView::clicked, this, [this] { form_.MailListClick(); });
    connect(mailList_, &QAbstractItemView::doubleClicked, this, [this] { form_.MailListDblClick(); });
    connect(spamList_, &QAbstractItemView::clicked, this, [this] { form_.SpamListClick(); });
    connect(mailList_, &NodeListView::menuRequested, this, &PopFormWindow::mailMenuOpen);
    connect(spamList_, &NodeListView::menuRequested, this, [this](const QPoint& at) { spamMenu_->popup(at); });
    connect(splitter_, &QSplitter::splitterMoved, this, &PopFormWindow::separatorMoved);
}

// The loop index is what the form's handlers receive, so the order of each text array must match
// the order the handler expects. Entries that are later enabled or checked are kept in members.
void PopFormWindow::buildMenus() {
    mailMenu_ = new QMenu(kMenuMail, this);
    mailMenu_->setObjectName(QStringLiteral("M_M"));
    for (int i = 0; i < 4; ++i)
        connect(mailMenu_->addAction(kMenuOut[i]), &QAction::triggered, this, [this, i] { form_.M_F_Out(i); });
    joinEntry_ = mailMenu_->addAction(kMenuJoin);
    connect(joinEntry_, &QAction::triggered, this, [this] { form_.M_F_JOIN(); });
    mailMenu_->addSeparator();
    speakEntry_ = mailMenu_->addAction(kMenuSpeak);
    connect(speakEntry_, &QAction::triggered, this, [this] { form_.M_M_Speak(); });
    mailMenu_->addSeparator();
    for (int i = 0; i < 4; ++i) {
        comEntries_[i] = mailMenu_->addAction(kMenuCom[i]);
        connect(comEntries_[i], &QAction::triggered, this, [this, i] { form_.M_M_Com(i); });
    }
    mailMenu_->addSeparator();
    for (int i = 0; i < 4; ++i) {
        chgEntries_[i] = mailMenu_->addAction(kMenuChg[i]);
        connect(chgEntries_[i], &QAction::triggered, this, [this, i] { form_.M_M_Chg(i); });
    }
    mailMenu_->addSeparator();
    toolBarEntry_ = mailMenu_->addAction(kMenuToolBar);
    // Qt flips the check mark itself on a click. The handler then emits changed, and refresh sets
    // the mark from the form's field, which has the last word.
    toolBarEntry_->setCheckable(true);
    connect(toolBarEntry_, &QAction::triggered, this, [this] { form_.M_M_ToolBar(); });
    statusBarEntry_ = mailMenu_->addAction(kMenuStatusBar);
    statusBarEntry_->setCheckable(true);
    connect(statusBarEntry_, &QAction::triggered, this, [this] { form_.M_M_StatusBar(); });
    viewEntry_ = mailMenu_->addAction(kMenuQuickView);
    viewEntry_->setCheckable(true);
    connect(viewEntry_, &QAction::triggered, this, [this] { form_.M_M_View(); });

    spamMenu_ = new QMenu(kMenuSpam, this);
    spamMenu_->setObjectName(QStringLiteral("M_K"));
    for (int i = 0; i < 3; ++i)
        connect(spamMenu_->addAction(kMenuSpamChg[i]), &QAction::triggered, this, [this, i] { form_.M_K_Chg(i); });
}

// The entries are set just before the menu opens, so they fit the selection and list of that
// moment. Entry 2 of comEntries_ is the one that sends kMove.
void PopFormWindow::mailMenuOpen(const QPoint& at) {
    const PopForm::MailMenuState state = form_.mailMenuState();
    speakEntry_->setEnabled(state.speak);
    comEntries_[2]->setEnabled(state.move);
    for (int i = 0; i < 4; ++i) chgEntries_[i]->setEnabled(state.lists[i]);
    joinEntry_->setEnabled(state.join);
    mailMenu_->popup(at);
}

void PopFormWindow::refresh() {
    // The caption is made from this property, so it has to be set before FormCaptionVerSet runs.
    setProperty("Tag", form_.Tag);
    PopUpModule::FormCaptionVerSet(*this);
    const auto& buttons = form_.buttons();
    for (const PopForm::Button& b : buttons) {
        QAction* action = actions_.value(b.key);
        // Separators end up here, as their empty key is not in actions_.
        if (!action) continue;
        action->setToolTip(b.tip);
        action->setEnabled(b.enabled);
        QIcon icon;
        for (const auto& picture : form_.pictures())
            if (picture.first == b.picture) icon = pictureIcon(picture.second);
        // A button whose picture file is missing shows the desktop's picture
        // of its kind, so the bar stays as short as with its own pictures.
        action->setIcon(icon.isNull() ? standInIcon(b.picture) : icon);
        action->setText(b.tip);
        // Only the receive and send buttons take their check mark from pressed. setChecked does
        // not emit triggered, so refreshing never runs ToolbarClick.
        if (b.key == kKeyMailRecv || b.key == kKeyMailSend) action->setChecked(b.pressed);
    }
    // The style buttons show the mail list's view style.
    const int styleButton = PopForm::GetToolBarNo(form_.PopUpList.viewMode());
    // GetToolBarNo counts from 1 and the vector from 0. The exclusive group unchecks the other
    // style buttons.
    if (QAction* pressed = actions_.value(buttons.at(size_t(styleButton - 1)).key)) pressed->setChecked(true);
    toolBar_->setVisible(form_.ToolBarShown != 0);
    statusBar()->setVisible(form_.StatusBarShown != 0);
    toolBarEntry_->setChecked(form_.ToolBarShown != 0);
    statusBarEntry_->setChecked(form_.StatusBarShown != 0);
    viewEntry_->setChecked(form_.QuickViewMode == 1);
    panel1_->setText(form_.Panel1);
    mailList_->setToolTip(form_.MailListTip);
}

// Keeps icons by file path and reads a file again only when its modification time differs, because
// refresh runs on every change of state. A new entry starts with a null icon and is therefore
// loaded on first use.
QIcon PopFormWindow::pictureIcon(const QString& file) {
    const QDateTime changed = QFileInfo(file).lastModified();
    LoadedIcon& loaded = icons_[file];
    if (loaded.icon.isNull() || loaded.changed != changed) loaded = {changed, QIcon(file)};
    return loaded.icon;
}

// Cached by the desktop's icon kind and not by picture name, so pictures that fall back to the
// same kind share one entry.
QIcon PopFormWindow::standInIcon(const QString& picture) {
    const QStyle::StandardPixmap kind = StandInIcon(picture);
    auto found = standIns_.find(kind);
    if (found == standIns_.end()) found = standIns_.insert(kind, style()->standardIcon(kind));
    return found.value();
}

// Does nothing while minimised, when the sizes would not be those the user sees. The digest's
// width is renewed even without a spam list; the separator matters only when both lists show.
void PopFormWindow::layOut() {
    if (isMinimized()) return;
    spamList_->setVisible(form_.SpamShown);
    form_.setDigestChars(digestChars());
    if (!form_.SpamShown) return;
    const int height = splitter_->height();
    int top = qRound(form_.SepTop / kTwips);
    // The stored place is used the first time the spam list appears, since the returns above leave
    // SepFirst alone until then. A place outside the splitter falls back to the middle: height 300
    // with top 0 gives 150. Later calls keep the present split.
    if (form_.SepFirst) {
        form_.SepFirst = false;
        if (top <= 0 || top > height) top = height / 2;
    } else {
        top = splitter_->sizes().value(0, height / 2);
    }
    splitter_->setSizes({top, qMax(height - top, 1)});
    // Read back from the splitter, which may have moved the separator to respect the minimum
    // heights.
    form_.SepTop = double(splitter_->sizes().value(0, top)) * kTwips;
}

void PopFormWindow::separatorMoved() { form_.SepTop = double(splitter_->sizes().value(0)) * kTwips; }

// Estimates how many characters fit beside the clock, taking one as 0.8 of the width of "1". With
// a digit of 10 pixels, a window of 480 and a clock of 40, it is 440 / 8 = 55. The result is at
// least 1, even when the clock leaves no room.
int PopFormWindow::digestChars() const {
    const double one = 0.8 * QFontMetricsF(panel1_->font()).horizontalAdvance(QLatin1Char('1'));
    const int room = width() - clock_->sizeHint().width();
    return one > 0 ? qMax(qRound(room / one), 1) : 1;
}

void PopFormWindow::placeAndShow() {
    // A starting size, set first so that FormPlaceLoad can still replace it.
    resize(480, 360);
    BaseModule::FormPlaceLoad(this, 1, 0);
    show();
}

void PopFormWindow::restore() {
    // Clears only the minimised bit, so a maximised window stays maximised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
}

void PopFormWindow::front() {
    restore();
    // In front of every window but a dialog the family is answering.
    if (!X11Windows::StackBelowModalInUse(winId())) raise();
}

void PopFormWindow::topMostSet(bool above) {
    // Leaves early when nothing changes, because changing a window flag makes Qt hide the window.
    // For the same reason it is shown again below, but only if it was visible before.
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == above) return;
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, above);
    if (shown) show();
}

// A new width changes how many digest characters fit, and a new height how the lists share the
// splitter, so each resize lays out again.
void PopFormWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layOut();
}

void PopFormWindow::closeEvent(QCloseEvent* event) {
    // The close box ends the program as the tool bar's END does.
    closing_ = true;
    // When the close comes from the finished handler the end has already run and must not be
    // started a second time.
    if (!form_.ended()) form_.Unload();
    event->accept();
}
