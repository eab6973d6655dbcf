/*
 * Builds the mailbox window and joins its widgets to the windowless parts that decide what
 * happens, mostly through structs of callbacks. A click in the tree passes through treeNodeClick
 * to nodeOpen, which selects the node and has lists_ fill shown_, the table that the list view,
 * menus, search and commands share. Menu choices and clicks in the lists go to routing_, and jobs
 * started here that change the store take the work lock first and free it at the end. Geometry is
 * reckoned in twips and reaches the widgets through layOut, which also records what the splitter
 * drag starts from.
 */
#include "mailbox/ui/frame/tree_form_window.h"

#include "entities/ui/acount_dialog.h"
#include "entities/ui/mailer_dialog.h"
#include "foundation/controls/msg_box_options.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/settings/dtalker_module.h"
#include "foundation/text/station_clock.h"
#include "foundation/ui/common_dialogs.h"
#include "foundation/ui/form_place.h"
#include "foundation/ui/msg_out_module.h"
#include "entities/users/mail_user_chk.h"
#include "foundation/tables/item_form.h"
#include "mailbox/external/out_mail_tree.h"
#include "mailbox/rebuild/consistency_rebuild.h"
#include "proxy/core/work_lock.h"
#include "proxy/housekeeping/mail_list_save.h"
#include "store/ports.h"
#include "store/status/status_msg.h"
#include "mailbox/tree/day_range.h"
#include "mailbox/board/board_address.h"
#include "mailbox/ui/board/board_window.h"
#include "mailbox/ui/chart/chart_menu_bar.h"
#include "settings/chart/chart_periods.h"
#include "store/dialup/dial_up.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/tables/item_form.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/files/base_files.h"
#include "foundation/ui/base_events.h"
#include "foundation/ui/text_print.h"
#include "mailbox/ui/dragdrop/window_drag.h"
#include "mailbox/ui/frame/pane_focus.h"
#include "mailbox/ui/frame/splitter_handle.h"
#include "mailbox/ui/toolbar/status_panels.h"
#include "mailbox/ui/toolbar/tree_toolbar_bar.h"
#include "maillib/companions/main_program_hooks.h"
#include "settings/mailchk/mailchk_dialog.h"
#include "settings/ui/settings_dialogs.h"
#include "settings/windows/settings_windows.h"
#include "store/requests/companion_asks.h"
#include "store/tree/mailchk_form_show.h"
#include "mailbox/folders/tree_menu.h"
#include "mailbox/ui/menus/model_menu.h"
#include "mailbox/moves/mail_moves.h"
#include "mailbox/ui/moves/mail_act_dialogs.h"
#include "maillib/postpet/postpet_part.h"
#include "maillib/rows/row_addresses.h"
#include "proxy/core/main_state.h"
#include "store/rows/mail_row_rebuild.h"
#include "store/tree/save_folders.h"
#include "store/tree/tree_nodes.h"
#include "foundation/tables/rows/saved_mail_row.h"
#include "foundation/ui/node_list_view.h"
#include "mailbox/ui/tree/folder_tree_view.h"
#include "mailbox/ui/view/mail_view_panes_widget.h"
#include "maillib/companions/main_options.h"
#include "proxy/core/work_lock.h"
#include "proxy/notice/box_counts.h"
#include "settings/columns/out_set_form.h"
#include "store/sound/event_sound.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/node_keys.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QCloseEvent>
#include <QCursor>
#include <QDate>
#include <QDesktopServices>
#include <QTextEdit>
#include <QUrl>
#include <QHeaderView>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Pixels times this give twips, and twips divided by it give pixels. The layout and the splitter
// positions are in twips, while Qt's widgets and mouse positions are in pixels.
constexpr double kTwips = BaseModule::kTwipsPerPixel;
// In pixels, as resize() takes them, unlike the layout's values.
constexpr int kDesignWidth = 800;
constexpr int kDesignHeight = 600;

// The tree menu's folder entries.
enum TreeMenuEntry { kTreeNew, kTreeMove, kTreeRename, kTreeDelete };
// Indexed by TreeMenuEntry, so a new entry needs its caption at the same position.
const std::array<const char16_t*, 4> kTreeMenuCaptions = {u"新規作成(&I)", u"移動(&M)", u"名前変更'&N)", u"削除(&D)"};

// Divides first and rounds last, so the fraction is lost only once: a left edge of 10.6 pixels
// lands on 11.
QRect Pixels(const QRectF& twips) {
    return QRectF(twips.left() / kTwips, twips.top() / kTwips, twips.width() / kTwips, twips.height() / kTwips)
        .toRect();
}

}  // namespace

// withOwnParts runs while form_ is still being made, and lists_ and toolbar_ read form_ in their
// own initialisers, so form_ has to be declared ahead of them in the class. In the body the
// widgets come before the menus and links that connect to them.
TreeFormWindow::TreeFormWindow(TreeFormHooks hooks)
    : form_(*this, withOwnParts(std::move(hooks))),
      lists_(shown_, subList_, folders_, form_.settings(), *this, settingsLists_),
      outMail_(shown_, folders_.tree(), outMailCalls()),
      toolbar_(form_, toolbarCalls(), form_.hooks().toolbar) {
    folders_.makeOutMailTree = &OutMailTree::MakeOutMailTree;
    setObjectName(QStringLiteral("TreeForm"));
    setWindowTitle(QStringLiteral("詳細表示"));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    // Under the main list: uncovered while the list is hidden to be filled.
    waitCom_ = new QPushButton(QStringLiteral("しばらくお待ちください！"), central);
    waitCom_->setObjectName(QStringLiteral("WaitCom"));
    waitCom_->setIconSize(QSize(32, 32));
    connect(waitCom_, &QPushButton::clicked, this, &TreeFormWindow::waitPictureChange);
    treeView_ = new FolderTreeView(&folders_.tree(), central);
    ChartMenuBar::Links chartLinks;
    chartLinks.source = [this] {
        // Worked out at each call from today's date and the range set in folders_, so a chart
        // asked for after midnight or after a range change gets the right days.
        const DayRange days = ShownDays(StationClock::Now().date(), folders_.rangeStart, folders_.rangeLength);
        return ChartMenu::ChartSource{&folders_.tree(), lists_.OpenNodeIndex, &shown_, days.oldest, days.newest};
    };
    chartLinks.rangeEntry = [this] { return folders_.chartRangeEntry(lists_.OpenFixedIndex, lists_.OpenNodeKey); };
    chartMenu_ = new ChartMenuBar(std::move(chartLinks), form_.hooks(), form_.settings(), this);
    treeView_->setHeaderHidden(true);
    // The table gets its columns before the view on it is made. The main list starts with the mail
    // columns, the sub list further down with the user columns.
    AllDEF::SetTableColumns(TableKinds::kMail, shown_);
    listView_ = new NodeListView(shown_, central);
    // The main list takes the keys when a fill or a shown mail asks for them.
    listView_->followFocusRequests();
    AllDEF::SetTableColumns(TableKinds::kUserView, subList_);
    subListView_ = new NodeListView(subList_, central);
    subListView_->setObjectName(QStringLiteral("SubListView"));
    subList_.setVisible(false);
    panes_ = new MailViewing::MailViewPanesWidget(*this, central);
    // The index is the handle's meaning for the drag methods: 0 is the upright splitter between
    // tree and list, 1 the level one, 2 their crossing, which moves both.
    for (int i = 0; i < 3; ++i) {
        handles_[i] = new SplitterHandle(i, central);
        connect(handles_[i], &SplitterHandle::pressed, this, &TreeFormWindow::dragStart);
        connect(handles_[i], &SplitterHandle::moved, this, &TreeFormWindow::dragMove);
        connect(handles_[i], &SplitterHandle::released, this, &TreeFormWindow::dragEnd);
    }
    // The loop variable is a reference to the pointer, so each new bar is stored in dragBars_
    // itself.
    for (QWidget*& bar : dragBars_) {
        bar = new QWidget(central);
        bar->setAutoFillBackground(true);
        bar->setBackgroundRole(QPalette::Mid);
        bar->hide();
    }
    // Connects to the tree view, its node model and the list view, so it must follow their making.
    // The menus stand in the bar in the order of these calls, with the chart menu ahead of those
    // from windowMenusMake.
    menusMake();
    menuBar()->addMenu(chartMenu_);
    windowMenusMake();
    bar_ = new TreeToolbarBar(toolbar_, this);
    addToolBar(bar_);
    statusPanels_ = new StatusPanels(statusBar());

    // Focus follows the pointer over every pane; the drag hands over the
    // tree's and the list's moves.
    paneFocus_ = new PaneFocus(form_, this);
    paneFocus_->follow(treeView_, TreeForm::kTreePane, PaneFocus::Moves::HandedOver);
    paneFocus_->follow(listView_, TreeForm::kMainListPane, PaneFocus::Moves::HandedOver);
    paneFocus_->follow(panes_->headerPane(), TreeForm::kHeaderPane);
    paneFocus_->follow(panes_->textPane(), TreeForm::kBodyPanes);
    paneFocus_->follow(panes_->sourcePane(), TreeForm::kBodyPanes);
    paneFocus_->follow(subListView_, TreeForm::kBodyPanes);
    paneFocus_->follow(panes_->attachmentList(), TreeForm::kAttachPane);
    // The HTML pane is made with the first HTML mail.
    connect(panes_, &MailViewing::MailViewPanesWidget::htmlPaneMade, this,
            [this](QWidget* pane) { paneFocus_->follow(pane, TreeForm::kBodyPanes, PaneFocus::Moves::Watched, true); });

    WindowDrag::Links dragLinks;
    // Asked for during a drag, so it reads the open node at that moment. The last key is that of
    // the fixed node the open one belongs to.
    dragLinks.shown = [this] {
        FolderTree& tree = folders_.tree();
        return DragRules::ShownNode{lists_.OpenNodeKey, lists_.OpenNodeKind, tree.key(lists_.OpenFixedIndex)};
    };
    dragLinks.listFilling = [this] { return lists_.NodeListBusy; };
    dragLinks.rowsDropped = [this](DragRules::RowDrop operation, const QString& target) {
        if (form_.hooks().rowsDropped) form_.hooks().rowsDropped(operation, target);
    };
    dragLinks.pointed = [this](QWidget* view) {
        // The destructor sets paneFocus_ to null while the drag object, a child of this window,
        // still lives and may report a move.
        if (paneFocus_) paneFocus_->pointed(view);
    };
    drag_ = new WindowDrag(folders_.tree(), treeView_, listView_, shown_, std::move(dragLinks), this);

    connect(listView_, &NodeListView::filesDropped, this,
            [this](const QStringList& paths) { form_.MailListFilesDropped(paths); });
    connect(treeView_, &FolderTreeView::nodePicked, this, &TreeFormWindow::treeNodeClick);
    connect(treeView_, &FolderTreeView::nodeExpanded, this, [this](int node) { treeExpandChange(node, true); });
    connect(treeView_, &FolderTreeView::nodeCollapsed, this, [this](int node) { treeExpandChange(node, false); });
    connect(treeView_, &FolderTreeView::deletePressed, this, &TreeFormWindow::treeDeleteKey);
    // list_ learns the new row before the routing acts on the click, so code that asks for the row
    // during the click finds this one.
    connect(listView_, &NodeListView::rowPicked, this, [this](int row) {
        list_.setCurrentRow(row, false);
        routing_.MainClick(shown_.rowCount());
    });
    connect(listView_, &QAbstractItemView::doubleClicked, this, [this] {
        routing_.MainDoubleClick(lists_.OpenNodeKind, shown_.rowCount(), listView_->openHeldMs());
    });
    connect(listView_, &NodeListView::deletePressed, this,
            [this] { routing_.MainDeleteKey(lists_.OpenNodeKind, shown_.rowCount()); });
    // A click on a row that is current already picks no row: it still names
    // the list a new mail is written from.
    connect(listView_, &QAbstractItemView::clicked, this, [this] { routing_.ClickedList = 0; });
    // The users of the shown account: 変更 by a double click, 削除 by the
    // key, the sub menu by the right button.
    connect(subListView_, &QAbstractItemView::clicked, this, [this] { routing_.SubClick(); });
    connect(subListView_, &QAbstractItemView::doubleClicked, this, [this] { routing_.SubDoubleClick(); });
    connect(subListView_, &NodeListView::deletePressed, this,
            [this] { routing_.SubDeleteKey(subList_.rowCount()); });
    connect(subListView_, &NodeListView::menuRequested, this, [this](const QPoint& at) { subMenu_->popup(at); });
    // The width of a W and the line height, turned into twips, are the units of the layout, so the
    // panes' gaps and limits grow with the window's font.
    const QFontMetricsF fm(font());
    metrics_ = CharMetrics(fm.horizontalAdvance(QLatin1Char('W')) * kTwips, fm.height() * kTwips);
    // Clamping an empty size yields the least size the layout accepts, which becomes the limit for
    // the user's resizing.
    central->setMinimumSize(Pixels(QRectF(QPointF(), ResizeClamp(metrics_, {}))).size());
    // The design size: the splitters of a first start are placed in it.
    resize(kDesignWidth, kDesignHeight);
    // AcountListCmd, MailerListCmd and PexoMailerImport use entities_ without a test, so none of
    // them may run before the constructor has come this far.
    entities_ = std::make_unique<EntityCommands>(lists_, folders_, shown_, EntityLinks());
}

// Lends the account and mailer commands their dialogs, sounds and questions, so that
// EntityCommands needs no widget of its own.
EntityCommandLinks TreeFormWindow::EntityLinks() {
    // Captured by value in the links below, because they are used long after this function has
    // returned.
    const auto sound = [](int event) { TreeModule::PlayEventSound(event); };
    EntityCommandLinks links;
    links.acountFormOpen = [sound](int mode, const QString& aid) { return AcountFormOpen(mode, aid, sound); };
    links.mailerForm = MailerDialog::StationLinks(sound, [] { NewMailNotice::SettingCountSet(2); });
    links.openColumns = [](int kind) { OutSetForm::Open(kind); };
    links.chooseProgram = [this](const QString& folder, const QString& fileName) {
        const QString chosen = CommonModule::FileDialogShow(0, this, folder, 1, fileName);
        // A multiple choice comes back as folder and names: none of them is one program.
        return chosen.contains(QChar(0)) ? QString() : chosen;
    };
    links.beep = [] { QApplication::beep(); };
    links.pexo.programPath = [] {
        return SettingsStore::GetSetting(QStringLiteral("Mopsel"), QStringLiteral("PexoForm"),
                                         QStringLiteral("ペット実行"));
    };
    links.pexo.choosePetList = [this](const QString& folder, const QString& fileName) {
        return CommonModule::FileDialogShow(0, this, folder, 2, fileName);
    };
    links.pexo.askYesNo = [](const QString& text) {
        return MsgOutModule::MsgYesNo(text, 2, MsgAlign::kCenter, MsgIcon::kQuestion, 0);
    };
    links.windowHandle = [this] { return quint64(winId()); };
    // From the account, or to the user of the sub list when it was clicked last.
    links.newMail = [this](const Table& list, int row) {
        UserListCmds::NewMailFields mail;
        // ClickedList is 1 when the sub list was clicked last; a click in the main list sets it
        // back to 0.
        if (routing_.ClickedList == 1) {
            int user = 0;
            // Rows count from 1, and user != 0 ends the loop at the first marked one. With rows 2
            // and 3 of 4 marked, row 1 is passed, row 2 sets user to 2 and row 3 is not looked at.
            // Without a mark user stays 0.
            for (int r = 1; r <= subList_.rowCount() && user == 0; ++r)
                if (subList_.isSelected(r)) user = r;
            mail = UserListCmds::UserRowMail(subList_, user, false);
        } else {
            // Only the sender comes from the account's row. The receiver and the option keep their
            // defaults.
            mail.from = LVModule::RowAddressGet(list, row);
        }
        TreeModule::MailMakeReq(1, mail.from, mail.to, QString(), mail.option);
    };
    return links;
}

// The pattern of the commands that follow too: a refused lock belongs to another job, so the
// method leaves without freeing it. Once the lock is held, the code must reach WorkLockFree, so
// add no early return in between.
void TreeFormWindow::AcountListCmd(int command) {
    if (!form_.WorkLockGet()) return;
    entities_->AcountListCmd(command);
    ProxyModule::WorkLockFree(TreeForm::kWorkOwner);
}

void TreeFormWindow::MailerListCmd(int command) {
    if (!form_.WorkLockGet()) return;
    entities_->MailerListCmd(command);
    ProxyModule::WorkLockFree(TreeForm::kWorkOwner);
}

void TreeFormWindow::PexoMailerImport(bool interactive) {
    if (!form_.WorkLockGet()) return;
    entities_->PexoMailerImport(interactive);
    ProxyModule::WorkLockFree(TreeForm::kWorkOwner);
}

// Builds the tree, list and sub menus and refreshes the last two whenever they open. The actions
// of the tree menu are fixed, while the others are filled from the model in menus_.
void TreeFormWindow::menusMake() {
    // Looked up once at the start. menuInputs joins it with the speech option, which can change
    // while the window is open.
    speechEngine_ = DTalkerModule::DTalkerChk() != 0;
    treeMenu_ = menuBar()->addMenu(QStringLiteral("ﾂﾘｰ操作(&A)"));
    treeMenu_->setObjectName(QStringLiteral("M_A"));
    for (int entry = kTreeNew; entry <= kTreeDelete; ++entry)
        connect(treeMenu_->addAction(QString::fromUtf16(kTreeMenuCaptions[size_t(entry)])), &QAction::triggered, this,
                [this, entry] { treeMenuChosen(entry); });
    listMenu_ = menuBar()->addMenu(QStringLiteral("ﾘｽﾄ操作(&D)"));
    listMenu_->setObjectName(QStringLiteral("M_D"));
    subMenu_ = menuBar()->addMenu(QStringLiteral("ｻﾌﾞﾒﾆｭ-(&N)"));
    subMenu_->setObjectName(QStringLiteral("M_SUB"));
    // Hidden in the menu bar until mailPaneReset shows the sub list. A right click in the sub list
    // still opens it with popup().
    subMenu_->menuAction()->setVisible(false);
    // A first filling, so that both menus hold entries before they are opened for the first time.
    listMenuFill();
    subMenuFill();
    // Opening a menu only applies the enabling to the states of now.
    connect(listMenu_, &QMenu::aboutToShow, this, [this] {
        menus_.ListMenuSet(0, menuInputs());
        listMenuFill();
    });
    connect(subMenu_, &QMenu::aboutToShow, this, [this] {
        menus_.SubMenuRefresh(menuInputs());
        subMenuFill();
    });
    connect(listView_, &NodeListView::menuRequested, this, &TreeFormWindow::listMenuPopup);
    connect(treeView_, &FolderTreeView::menuRequested, this, [this](const QPoint& at) { treeMenu_->popup(at); });
    connect(treeView_->nodeModel(), &NodeTreeModel::labelEdited, this, [this](int node, const QString& text) {
        // Ends the permission that treeMenuChosen gave for this one edit, so labels cannot be
        // edited by other ways afterwards.
        treeView_->nodeModel()->setLabelEditing(false);
        TreeMenu::AfterLabelEdit(folders_.tree(), node, lists_.OpenNodeKind, text, lists_.NodeListBusy);
    });
}

// The routines the list commands reach: the windowless lists' commands
// with the window's scene, the window's own settings-list commands unless a
// caller lent its own.
ListRoutineCalls TreeFormWindow::routineCalls() {
    // The callbacks read the open list, the hooks and the scene when they are called, so one set
    // of them serves whatever list is open.
    ListRoutineCalls calls;
    calls.openNodeKind = [this] { return lists_.OpenNodeKind; };
    // A new scene is made for each command, so it shows the window's state at that moment. It
    // lives only until the command returns.
    calls.mailList = [this](int index) {
        ListCommandScene scene = commandScene();
        ListCommands::MailListCmd(scene, -1, index);
    };
    calls.memoList = [this](int index) {
        ListCommandScene scene = commandScene();
        ListCommands::MemoListCmd(scene, -1, index);
    };
    calls.saveList = [this](int index) {
        ListCommandScene scene = commandScene();
        ListCommands::SaveListCmd(scene, -1, index);
    };
    calls.outMailList = [this](int index) { outMail_.OutMailListCmd(-1, lists_.OpenNodeKind, index); };
    calls.acountList = [this](int index) {
        // A command lent by the caller takes the place of the window's own, which then does not
        // run at all and takes no lock here.
        if (form_.hooks().acountListCmd) form_.hooks().acountListCmd(index);
        else AcountListCmd(index);
    };
    calls.userList = [this](int user, int index, bool sub) {
        // The lent command gets the menu index, the window's own gets the user command number. A
        // negative number has no command of its own, so without a hook nothing happens.
        if (form_.hooks().userListCmd) form_.hooks().userListCmd(index, sub ? subList_ : shown_);
        else if (user >= 0) userListCommand(user, sub);
    };
    calls.mailerList = [this](int index) {
        if (form_.hooks().mailerListCmd) form_.hooks().mailerListCmd(index);
        else MailerListCmd(index);
    };
    calls.addressList = [this](std::optional<AddressListCommand> address, int index) {
        // As with the users: the hook is given the index, while the window's own command needs an
        // address command and is skipped when there is none.
        if (form_.hooks().addressListCmd) form_.hooks().addressListCmd(index);
        else if (address) addressListCommand(*address);
    };
    // Whether the hook exists is tested once, here, and without it heldList stays empty. The hooks
    // must therefore be in form_ before this function runs.
    if (form_.hooks().heldListCommand)
        calls.heldList = [this](int index) { form_.hooks().heldListCommand(shown_, index); };
    // Taken and freed under the same owner as the locks that this window's methods take
    // themselves.
    calls.lockTake = [] { return TreeForm::WorkLockGet(); };
    calls.lockFree = [] { ProxyModule::WorkLockFree(TreeForm::kWorkOwner); };
    calls.columnsOpen = [](int listKind) { OutSetForm::Open(listKind); };
    return calls;
}

// A snapshot of what decides the menus' entries and their enabling. It is taken anew for each
// refresh and not kept.
ListMenuInputs TreeFormWindow::menuInputs() const {
    ListMenuInputs in;
    in.nodeKind = lists_.OpenNodeKind;
    in.fixedPosition = FixedNodes::PositionOfKey(folders_.tree().key(lists_.OpenFixedIndex));
    in.rows = shown_.rowCount();
    in.subRows = subList_.rowCount();
    // Needs both the engine found at the start and the option as it is set now.
    in.speech = speechEngine_ && MainOptions::Current().dtalk != 0;
    return in;
}

// The menu passes only an index, which listMenuChosen looks up in menus_. A change of the model
// therefore has to be followed by a refill, or an old entry could run the command now at its
// index.
void TreeFormWindow::listMenuFill() {
    ModelMenu::Fill(*listMenu_, menus_.listEntries(), [this](int index) { listMenuChosen(index); });
}

void TreeFormWindow::subMenuFill() {
    ModelMenu::Fill(*subMenu_, menus_.subEntries(),
                    [this](int index) { routing_.SubMenuCommand(menus_.subCommandAt(index)); });
}

void TreeFormWindow::listMenuSet() {
    // A new node was opened, so the model gets -1 here, where the opening of a menu passes 0.
    menus_.ListMenuSet(-1, menuInputs());
    listMenuFill();
    // The sub list holds the users of the account list.
    if (lists_.OpenNodeKind == NodeKinds::kAccounts) {
        menus_.MakeSubMenu(-1, menuInputs());
        subMenuFill();
    }
}

void TreeFormWindow::setListMenuEnabled(bool enabled) { listMenu_->menuAction()->setEnabled(enabled); }

QMenu* TreeFormWindow::listMenuPopup(const QPoint& globalPos) {
    // Nothing to offer for this list: no menu opens and the caller gets null.
    if (menus_.ListMenuSet(0, menuInputs()) == 0) return nullptr;
    // Made at the first use and then refilled each time, so the window does not gather a new menu
    // with every right click.
    if (!popup_) popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("ListPopup"));
    ModelMenu::Fill(*popup_, menus_.listEntries(), [this](int index) { listMenuChosen(index); });
    // popup() returns at once. The choice arrives later through listMenuChosen, so the caller must
    // not expect a command to have run.
    popup_->popup(globalPos);
    return popup_;
}

// The command is looked up when the entry is chosen, and the kind of the open node then decides
// which routine gets it.
void TreeFormWindow::listMenuChosen(int index) {
    routing_.MenuCommand(lists_.OpenNodeKind, menus_.listCommandAt(index));
}

ListRouteCalls TreeFormWindow::routeCalls() {
    ListRouteCalls calls;
    calls.lockTake = [] { return TreeForm::WorkLockGet(); };
    calls.lockFree = [] { ProxyModule::WorkLockFree(TreeForm::kWorkOwner); };
    calls.run = [this](ListCommand command, bool onSubList) { routines_.Run(command, onSubList); };
    calls.nodeCountSet = [this] {
        // Counts from the rows of shown_ for the node that is open now, so the number in the tree
        // agrees with the list.
        TreeModule::SetNodeCount(folders_.tree(), lists_.OpenNodeIndex, &shown_, 0, -1);
    };
    calls.busyPointer = [this](bool busy) { setBusyPointer(busy); };
    calls.panesFilling = [this] { return panes_->mailView().paneFilling(); };
    // Serves waiting events until there are none left or 50 milliseconds have passed, so a waiting
    // loop stays responsive without being held up for long.
    calls.pump = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 50); };
    calls.shiftDown = [] { return (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0; };
    calls.ctrlDown = [] { return (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) != 0; };
    calls.postPetRow = [this] { return MailBaseModule::PostPetRowChk(shown_, list_.pickedRow()); };
    calls.saveFileOpen = [this] { saveFileOpen(); };
    calls.rowShow = [this] { panes_->mailView().MailListSelShow(-1); };
    // The sub menu's column chooser: the user columns, shown on the sub list.
    calls.subColumns = [this] {
        // The chooser calls back after a change, and only then are the sub list's columns set
        // again.
        OutSetForm::Open(TableKinds::kUserView, [this](int) { lists_.SubColumnsSet(1); });
    };
    return calls;
}

// A file of a save folder shown as a mail goes to the viewer; the desktop
// opens any other.
void TreeFormWindow::saveFileOpen() {
    const int row = list_.pickedRow();
    const QString name = shown_.cell(row, SavedMailRow::kFileName);
    const QString folder = TreeModule::SaveFolderPath(folders_.tree(), lists_.OpenNodeIndex, -1);
    // No picked row, no file name or a node without a save folder ends it here. Below, folder and
    // name are joined as they are, so the folder's path has to end with its separator.
    if (row <= 0 || name.isEmpty() || folder.isEmpty()) return;
    // Text in the text pane is the sign that the file could be shown as a mail.
    if (!panes_->textPane()->toPlainText().isEmpty()) TreeModule::MailFileViewReq(folder + name);
    else QDesktopServices::openUrl(QUrl::fromLocalFile(folder + name));
}

ListCommandScene TreeFormWindow::commandScene() { return scenes_.Make(); }

// The widgets' part of the commands' scene.
CommandSceneCalls TreeFormWindow::sceneCalls() {
    CommandSceneCalls calls;
    // Starts from the dialogs' ready set of hooks. The entries below must come after this line, as
    // it would overwrite them.
    calls.acts = MailActDialogs::Hooks();
    calls.acts.mailPaneReset = [this] { mailPaneReset(true, false); };
    calls.acts.viewButtonSet = [this] {
        // Brings the buttons in line with the view: the pressed one from its mode, the HTML one
        // from the mail's record, and all of them off when no file is shown.
        const MailViewing::MailView& view = panes_->mailView();
        viewButtonsSet(view.viewMode(), view.record().HtmlExists != 0, !view.shownFile().isEmpty());
    };
    calls.acts.busyPointer = [this](bool busy) { setBusyPointer(busy); };
    // 6 makes yes the default button, and 0 is passed as the number of seconds.
    calls.askYesNo = [this](const QString& text) { return askYesNo(text, 6, 0); };
    calls.windowEnable = [this](bool enabled) { setEnabled(enabled); };
    calls.mailHtmlShow = [this] { panes_->mailView().MailHtmlShow(-1); };
    calls.rowShow = [this] { panes_->mailView().MailListSelShow(-1); };
    calls.viewMode = [this] { return panes_->mailView().viewMode(); };
    calls.shownPath = [this] { return shownMailPath(); };
    calls.windowHandle = [this] { return quint64(winId()); };
    calls.fontDialog = [this](bool sourceFirst) {
        // The dialog works on one of the two panes. When a font was chosen, the other pane loads
        // the stored setting so that both show the same one.
        QWidget* chosen = sourceFirst ? panes_->sourcePane() : panes_->textPane();
        QWidget* other = sourceFirst ? panes_->textPane() : panes_->sourcePane();
        if (CommonModule::FontDialogShow(this, chosen)) CommonModule::FontSettingLoad(this, other);
    };
    calls.columnChooser = [](int mode) { OutSetForm::Open(mode); };
    calls.userNodeSet = [this](int op, int userRow) {
        folders_.entityNodeSet(folders_.tree().fixedIndex(FixedNodes::kByUser), op, userRow, QString());
    };
    calls.userChangeLinks = [this] { return userScenes_.ChangeLinks(); };
    return calls;
}

void TreeFormWindow::treeMenuChosen(int entry) {
    FolderTree& tree = folders_.tree();
    // An edit starts as the tree's own would: refused while a list fills
    // and on a node the user did not make.
    auto editNode = [this, &tree](int node) {
        // Node 0 means that no folder was made, so there is nothing to edit.
        if (node == 0 || !TreeMenu::BeforeLabelEdit(tree, node, lists_.NodeListBusy)) return;
        // The model has to allow editing before edit() is called, or Qt opens no editor. The
        // labelEdited handler in menusMake takes the permission back.
        treeView_->nodeModel()->setLabelEditing(true);
        treeView_->edit(treeView_->nodeModel()->indexOfNode(node));
    };
    switch (entry) {
    // A new folder goes straight into the editing of its name.
    case kTreeNew: editNode(TreeMenu::NewFolder(tree, lists_.OpenNodeKind)); break;
    case kTreeRename:
        if (TreeMenu::BeginRename(tree)) editNode(tree.selected());
        break;
    case kTreeMove: {
        const int mode = TreeMenu::MoveMode(tree);
        const QString source = tree.key(tree.selected());
        // The chooser gets target by reference and starts from the folder's present key. Mode 0,
        // no chooser or a cancelled one leaves the tree as it is.
        QString target = source;
        if (mode != 0 && form_.hooks().chooseFolder && form_.hooks().chooseFolder(mode, target))
            TreeMenu::HolderMove(tree, target, source);
        break;
    }
    case kTreeDelete:
        // The question has no as its default button. After a deletion the root is opened, because
        // the list on show may belong to the folder that is gone.
        if (TreeMenu::DeleteFolder(tree, lists_.OpenNodeKind,
                                   [this](const QString& question) { return askYesNo(question, 7, 0); }))
            nodeOpen(FixedNodes::kRoot);
        break;
    default: break;
    }
}

TreeFormWindow::~TreeFormWindow() {
    BoardWindow::BoardQuit();
    // A form that was never loaded, or was unloaded already, must not be unloaded here.
    if (form_.loaded()) form_.Unload();
    // The panes lose their focus as they go, after the frame is gone.
    delete std::exchange(paneFocus_, nullptr);
}

int TreeFormWindow::boxNode(int box) const {
    // Before the tree is built there is no node to name. The 0 is harmless to nodeOpen, which
    // ignores it.
    if (folders_.tree().nodeCount() < FixedNodes::kCount) return 0;
    // The held list is no mail box of the fixed nodes' table, but 迷惑 shows it.
    if (box == MailBoxes::kSpam) return FixedNodes::kJunk;
    // The fixed nodes come first in the tree in the order of their table, counted from 1, so a
    // position in the table is the node's number as well.
    for (int position = 1; position <= FixedNodes::kCount; ++position)
        if (FixedNodes::At(position).box == box) return position;
    return 0;
}

void TreeFormWindow::placeLoad() { BaseModule::FormPlaceLoad(this, 1, 0); }
void TreeFormWindow::placeSave() { BaseModule::FormPlaceSave(this); }

QSizeF TreeFormWindow::clientSize() const {
    // A hidden window has not placed its client area yet.
    if (!isVisible() && layout()) layout()->activate();
    // Read from the central widget, so menu bar, tool bar and status bar are already left out. The
    // result is in twips.
    const QSize size = centralWidget()->size();
    return {size.width() * kTwips, size.height() * kTwips};
}

double TreeFormWindow::toolbarHeight() const { return 0; }  // the tool bar stands above the client area

// The place is kept as the wish in splitter_. Where the splitters really end up is decided by
// PaneLayout and stored in laidOut_.
void TreeFormWindow::splittersPlace(double x, double y) {
    splitter_ = {x, y};
    relayout();
}

// Runs in the constructor's initialiser list, when panes_ and the views do not exist yet. The
// lambdas may use them only because the tool bar calls them later.
ToolbarCalls TreeFormWindow::toolbarCalls() {
    ToolbarCalls calls;
    calls.listRows = [this] { return shown_.rowCount(); };
    calls.openNodeKind = [this] { return lists_.OpenNodeKind; };
    calls.shiftDown = [] { return (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0; };
    calls.beep = [] { MainProgramCall::Beep(); };
    calls.logButton = [this](bool pressed) {
        if (form_.hooks().logButton) form_.hooks().logButton(pressed);
    };
    calls.faceWindowShow = [] { TreeModule::FaceWindowShow(); };
    // The page shown when the dialog last closed; the opener's tag is that
    // page + 1, so a dialog never closed (0) opens modeless.
    calls.settingsShow = [] { TreeModule::MailchkFormShow(MailchkState::ReopenPage); };
    calls.newMail = [] { TreeModule::MailMakeReq(0, QString(), QString(), QString(), QString()); };
    calls.printShown = [this] { CommonModule::TextPrint(panes_->PrintTextGet(), 1, 9999, 1); };
    calls.listViewModeSet = [this](int mode) { listViewModeSet(mode); };
    calls.mailViewSet = [this](int view) { panes_->mailView().MailViewSet(view); };
    calls.petSetFormStart = [] { SettingsWindows::PetSetFormStart(); };
    calls.petSetFormOpen = [] { return SettingsWindows::PetSetFormOpen != 0; };
    calls.pumpEvents = [](int count) { BaseModule::DoEventsCount(count); };
    calls.windowHandle = [this] { return windowHandle(); };
    return calls;
}

void TreeFormWindow::toolbarBuild() {
    // Which buttons the bar gets depends on PostPet being installed and on the plug-in folder.
    toolbar_.Build(SettingsAvailability::PostPetInstalled(), SettingsAvailability::PluginFolder());
}

void TreeFormWindow::viewButtonPress(int mode) {
    // The view buttons stand side by side, so the base plus the mode is the position: a base of 12
    // and mode 2 press button 14. No other button is changed here.
    toolbar_.setPressed(toolbar_.kept(ToolKept::kViewButtonBase) + mode, true);
}

// The text, source and HTML buttons: the shown view's pressed, HTML only
// for a mail that has an HTML page; all off while no mail is shown.
void TreeFormWindow::viewButtonsSet(int mode, bool htmlEnabled, bool enabled) {
    // The first view button's position is asked for each time, as it comes from the tool bar's
    // last build.
    const int first = toolbar_.kept(ToolKept::kFirstView);
    for (int view = MailViewing::kTextView; view <= MailViewing::kHtmlView; ++view) {
        // For a plain mail in the text view, text and source are enabled, HTML is not, and only
        // text is pressed. With enabled false both conditions fail for each button, so a pressed
        // one is released too.
        toolbar_.setEnabled(first + view, enabled && (view != MailViewing::kHtmlView || htmlEnabled));
        toolbar_.setPressed(first + view, enabled && view == mode);
    }
}

void TreeFormWindow::releaseSettingsButton() { toolbar_.setPressed(toolbar_.kept(ToolKept::kSetting), false); }

void TreeFormWindow::setConnectionButton(int connected) { toolbar_.ConnectButtonSet(connected != 0); }

void TreeFormWindow::countPanelSet(int side, const QString& text, const QString& pictureKey) {
    statusPanels_->countSet(side, text, pictureKey);
    // Side 0 is the receive button and any other side the button after it, so the tool bar shows
    // the same picture as the status panel.
    toolbar_.setPicture(toolbar_.kept(ToolKept::kReceive) + (side == 0 ? 0 : 1), pictureKey);
}

void TreeFormWindow::toolButtonEnable(const QString& key, bool enabled) {
    // The key is turned into a position at each call, so callers do not depend on the order of the
    // buttons.
    toolbar_.setEnabled(toolbar_.positionOfKey(key), enabled);
}
void TreeFormWindow::toolButtonTipSet(const QString& key, const QString& tip) {
    toolbar_.setTip(toolbar_.positionOfKey(key), tip);
}
void TreeFormWindow::toolButtonPress(const QString& key, bool pressed) {
    toolbar_.setPressed(toolbar_.positionOfKey(key), pressed);
}

void TreeFormWindow::waitPictureChange() {
    // Another of the ten pictures each time.
    const QString shown = waitCom_->property("pictureKey").toString();
    // Starts equal to the shown key so that the loop draws at least once. bounded(10) gives 0 to
    // 9: if the picture of 3 is shown, another 3 is drawn again and a 7 ends the loop.
    QString key = shown;
    while (key == shown) key = TreeToolbar::WaitPictureKey(QRandomGenerator::global()->bounded(10));
    // Without the shared image list, or without a picture for the key, the button gets an empty
    // icon and still notes the key.
    const ImageList* large = SharedMailImageList(true);
    const QVariant picture = large ? large->picture(AllDEF::ImageIndexGet(key)) : QVariant();
    waitCom_->setIcon(picture.canConvert<QPixmap>() ? QIcon(picture.value<QPixmap>()) : QIcon());
    waitCom_->setProperty("pictureKey", key);
}

void TreeFormWindow::treeBuild() {
    const TreeFormSettings& settings = form_.settings();
    // The ranges and ages go into folders_ before build(), which is given only today's date. A
    // later change of the settings shows in the tree only after it is passed on again.
    folders_.rangeStart = settings.mailShowRange[0];
    folders_.rangeLength = settings.mailShowRange[1];
    folders_.packedShowMonths = settings.packedShowMonths;
    folders_.packingAgeDays = MainOptions::PackDays();
    folders_.build(StationClock::Now().date());
    folders_.tree().setExpanded(FixedNodes::kRoot, true);
    // The periods are stored before the chart menu is made, so that its entries can be based on
    // them. Each is narrowed to 16 bits, so values have to stay within 32767.
    ChartModule::ChartPeriods() = {qint16(settings.chartUnitCounts[0]), qint16(settings.chartUnitCounts[1]),
                                   qint16(settings.chartUnitCounts[2])};
    chartMenu_->MakeChartMenu();
    // Without the chart control there are no charts to choose.
    chartMenu_->menuAction()->setEnabled(TreeModule::ChartOcxExistChk() != 0);
}

TreeFormHooks TreeFormWindow::withOwnParts(TreeFormHooks hooks) {
    // Each default fills only an empty hook, so whatever the caller lent stays. The lambdas
    // capture just the window, whose members are not made yet, and nothing here may call them.
    if (!hooks.consistencyRebuild) hooks.consistencyRebuild = [this] { M_F_ReBuild_Click(); };
    if (!hooks.storeDamage) hooks.storeDamage = [] { return ConsistencyRebuild::DamageFound(); };
    ToolbarLaterCalls& bar = hooks.toolbar;
    if (!bar.outMailListCmd)
        bar.outMailListCmd = [this](int kind, const QString& entry) {
            // The bar names its entry by caption (reply, forward; "" for none).
            const ListCommand command = entry == TreeToolbar::kReplyEntry     ? ListCommand::OutReply
                                        : entry == TreeToolbar::kForwardEntry ? ListCommand::OutForward
                                                                              : ListCommand::None;
            // MenuIndex turns the command into its place in the list menu. No command goes on as
            // -1.
            outMail_.OutMailListCmd(-1, kind, command == ListCommand::None ? -1 : menus_.MenuIndex(command));
        };
    if (!bar.messageBoard) bar.messageBoard = [this] { BoardOpen(); };
    // The tool bar holds the work token around these.
    if (!bar.listItemOpen) bar.listItemOpen = [this] { routing_.ListItemOpen(lists_.OpenNodeKind, shown_.rowCount()); };
    if (!bar.mailListCmd)
        bar.mailListCmd = [this](const QString& entry) {
            // The bar names the entry by its caption. A caption without a mail command gives None
            // and nothing runs.
            const ListCommand command = ListRouting::MailCommandOfCaption(entry);
            if (command != ListCommand::None) routines_.RoutineRun(command, menus_.MenuIndex(command));
        };
    // A joined mail's parts go as the list's delete sends them.
    if (!hooks.mailDelete)
        hooks.mailDelete = [this](Table& list, int box) {
            ListCommandScene scene = commandScene();
            MailMoves::MailDelete(scene, list, box, -1);
        };
    if (!bar.chartMenu) bar.chartMenu = [this] { chartMenu_->popup(QCursor::pos()); };
    // Rows dropped on a folder move as the list's move commands move them,
    // under the work lock.
    if (!hooks.rowsDropped)
        hooks.rowsDropped = [this](DragRules::RowDrop operation, const QString& target) {
            RowsDroppedMove(operation, target);
        };
    if (!bar.findStart)
        bar.findStart = [this] {
            // A stop left over from an earlier search would otherwise end the new one as soon as
            // it started.
            finder_.StopClear();
            FindStart();
        };
    // Only leaves the request with the finder. The running search ends when it next looks for it.
    if (!bar.findStop) bar.findStop = [this] { finder_.StopAsk(); };
    if (!bar.helpContents) bar.helpContents = [this] { M_Help_Out_Click(0); };
    return hooks;
}

void TreeFormWindow::RowsDroppedMove(DragRules::RowDrop operation, const QString& target) {
    // The test for None comes first, so a drop that does nothing never takes the lock.
    if (operation == DragRules::RowDrop::None || !form_.WorkLockGet()) return;
    ListCommandScene scene = commandScene();
    if (operation == DragRules::RowDrop::MoveMails) MailMoves::MailFolderIdou(scene, target);
    else MailMoves::UserFolderIdou(scene, target);
    ProxyModule::WorkLockFree(TreeForm::kWorkOwner);
}

// Runs the rebuild as one closed job: lock, wait pointer, disabled window and progress window
// first, then the steps, then the saving and refilling, with the lock freed last.
void TreeFormWindow::M_F_ReBuild_Click() {
    if (!form_.WorkLockGet()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The rebuild serves events through pump, so without this the user could start other commands
    // in the middle of it.
    setEnabled(false);
    const TreeFormHooks& hooks = form_.hooks();
    if (hooks.progressOpen) hooks.progressOpen(ConsistencyRebuild::kCaption);
    RebuildCalls calls;
    // Lets the steps ask whether the user has cancelled. It may be empty when no caller lent it.
    calls.cancelAsk = hooks.cancelAsk;
    calls.pump = [] { QCoreApplication::processEvents(); };
    ConsistencyRebuild(std::move(calls)).RunSteps();
    setEnabled(true);
    // The lists are written before the open one is filled again, so the window shows the rebuilt
    // state.
    Housekeeping::MailListSave(-1);
    lists_.NodeListSet(-1);
    TreeModule::StatusMsgSet(3, QString());
    // Pairs with the setOverrideCursor above, as Qt keeps override pointers on a stack.
    QApplication::restoreOverrideCursor();
    if (hooks.progressClose) hooks.progressClose();
    ProxyModule::WorkLockFree(TreeForm::kWorkOwner);
}

void TreeFormWindow::BoardOpen() {
    // Only -1 lets the board open; with any other answer the method ends without a message of its
    // own.
    if (TreeModule::CheckDialUp(0) != -1) return;
    // An empty refusal means that the address and file name are accepted. Otherwise the text
    // itself is the message shown.
    if (const QString refusal = BoardAddress::Refusal(DengonAddress, DengonFileName()); !refusal.isEmpty()) {
        MsgOutModule::MsgOk(refusal, MsgIcon::kInformation, 0, MsgMode::kModal);
        return;
    }
    BoardWindow::BoardOpen(DengonAddress);
}

void TreeFormWindow::barsShow(bool toolbar, bool statusBarShown) {
    // Reaches every tool bar under the window, not just bar_.
    for (QToolBar* bar : findChildren<QToolBar*>()) bar->setVisible(toolbar);
    statusBar()->setVisible(statusBarShown);
}

void TreeFormWindow::dragModeReset() { drag_->reset(); }

// Before the tree is built boxNode gives 0, and then nothing opens.
void TreeFormWindow::receiveOpen() { nodeOpen(boxNode(MailBoxes::kReceive)); }

void TreeFormWindow::listFillQueue(int delayMs) {
    // With the window as context object the timer's call is dropped if the window is destroyed
    // first. Even a delay of 0 runs the fill only after control is back in the event loop.
    QTimer::singleShot(delayMs, this, [this] { form_.QueuedListFill(); });
}

void TreeFormWindow::openListRefill() { lists_.NodeListSet(-1); }

void TreeFormWindow::treeNodeClick(int node, bool byKeys) {
    // A fill may serve events, so another click can arrive before the first is done. It gets a
    // beep, not a second fill inside the first.
    if (form_.ListFilling()) {
        MainProgramCall::Beep();
        return;
    }
    // Set around the whole opening and cleared below, also when the node is already open. A return
    // added in between would block the tree from then on.
    form_.ListFillingSet(true);
    // A click on the open node does not fill its list again; openListRefill is there for that.
    if (node != lists_.OpenNodeIndex)
        nodeOpen(node, byKeys ? NodeLists::FillStart::TreeKeys : NodeLists::FillStart::Other);
    form_.ListFillingSet(false);
}

// Expanding sorts the node's children unless the node keeps their order
// (the root, メール, 設定 and その他): the tree does that with the state.
void TreeFormWindow::treeExpandChange(int node, bool expanded) {
    // During a fill neither the picture nor the order of the node is changed.
    if (form_.ListFilling()) {
        MainProgramCall::Beep();
        return;
    }
    FolderTree& tree = folders_.tree();
    tree.setImage(node, expanded ? QStringLiteral("OPENHOLDER") : QStringLiteral("CLOSEHOLDER"));
    // Closing a node leaves its order alone; only an opening sets it.
    if (expanded) tree.setSorted(node, !tree.keepsOrder(node));
}

void TreeFormWindow::treeDeleteKey() {
    // treeMenuChosen takes no lock itself, so it is held here for the question and the deletion.
    if (!form_.WorkLockGet()) return;
    treeMenuChosen(kTreeDelete);
    ProxyModule::WorkLockFree(TreeForm::kWorkOwner);
}

void TreeFormWindow::nodeOpen(int node, NodeLists::FillStart start) {
    if (node == 0) return;
    // NodeListSet is given -1 and no node, so the selection has to be made first for the right
    // list to be filled.
    folders_.tree().select(node);
    lists_.NodeListSet(-1, start);
}

OutMailCalls TreeFormWindow::outMailCalls() {
    OutMailCalls calls;
    calls.htmlShow = [this](int) { panes_->mailView().MailHtmlShow(-1); };
    calls.userChk = [this](int row, int sentFlag) {
        // Only a place for what the check finds; it is dropped when the call returns.
        MailUserInfo info;
        MailModule::MailUserChk(info, 1, sentFlag, row, shown_);
    };
    return calls;
}

void TreeFormWindow::clearMailText() { panes_->mailView().BoxClear(); }

// Qt stacks override pointers, so calls may nest, but each true needs its own false. One too few
// leaves the wait pointer on for the whole program.
void TreeFormWindow::setBusyPointer(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// A list's fill goes through the station's progress window (shown only in
// its progress status mode).
void TreeFormWindow::progressStart(int steps, const QString& caption) {
    StoreCall::ProgressStart(QString::number(steps), caption);
}
void TreeFormWindow::progressStep() { StoreCall::ProgressStep(QString()); }
void TreeFormWindow::progressEnd() { StoreCall::ProgressEnd(); }

void TreeFormWindow::mailPaneReset(bool showMailPanes, bool showSubList) {
    // Both flags are set before relayout(), which reads them to decide which panes get room. The
    // old mail is cleared first, so it cannot appear in panes shown again later.
    mailPanesShown_ = showMailPanes;
    subMenu_->menuAction()->setVisible(showSubList);
    subListShown_ = showSubList;
    panes_->mailView().BoxClear();
    relayout();
}

void TreeFormWindow::acountUserListSet(int row) {
    // The users are filled in from the account's row of the main list, and the sub list's columns
    // are set after that.
    settingsLists_.acountUserListSet(shown_, row, subList_);
    lists_.SubColumnsSet(0);
}

void TreeFormWindow::rowShow(int row) {
    // The shown mail's row is the list's current, highlighted row.
    list_.setCurrentRow(row);
    listView_->currentRowSet(row);
    // Called last, because it is given no row number and the row must be current by then.
    panes_->mailView().MailListSelShow(-1);
}

QString TreeFormWindow::shownMailPath() const { return panes_->mailView().shownFile(); }

void TreeFormWindow::setStatusText(const QString& text) { statusPanels_->messageSet(text); }

void TreeFormWindow::clearView() { panes_->mailView().BoxClear(); }

int TreeFormWindow::askYesNo(const QString& text, int defaultButton, int timeoutSeconds) {
    // Button 6 is yes and 7 is no, as in the Windows message box, while MsgYesNo counts from 1. So
    // 6 becomes 1, and 7 or any other value becomes 2.
    return MsgOutModule::MsgYesNo(text, defaultButton == 6 ? 1 : 2, MsgAlign::kCenter, 3, timeoutSeconds);
}

QString TreeFormWindow::chooseImportFiles(const QString& folder) {
    // The answer is passed on unsplit. As in EntityLinks, a choice of several files holds the
    // folder and the names with null characters in it.
    return CommonModule::FileDialogShow(0, this, folder, 1, QStringLiteral("*.*"));
}

int TreeFormWindow::askButtons(const QString& text, const QStringList& captions) {
    return MsgOutModule::MsgButtons(text, int(captions.size()), MsgAlign::kLeft, captions);
}

void TreeFormWindow::treeRangeChange() {
    const int side = folders_.treeRangeChange(StationClock::Now().date(), lists_.OpenNodeKey);
    // A negative side means that the open list is not touched by the new range, so it keeps its
    // rows.
    if (side < 0) return;
    lists_.RangeListSet({folders_.rangeStart, folders_.rangeLength}, side);
    // The rows are new, so the columns are fitted to their contents again.
    LVBaseModule::ColumnWidthFitAll(shown_, -1);
}

// Uses the wished place in splitter_, while a resize uses the drawn place in laidOut_.
void TreeFormWindow::relayout() { layOut(splitter_.x(), splitter_.y()); }

void TreeFormWindow::layOut(double x, double y) {
    // Resizing during construction can bring a call here before the panes exist.
    if (!centralWidget() || !panes_) return;
    const QSizeF client = clientSize();
    PaneLayoutInput in;
    in.scaleWidth = client.width();
    in.scaleHeight = client.height();
    in.toolbarShown = in.statusBarShown = false;  // both stand outside the client area
    in.mailPanesShown = mailPanesShown_;
    in.subListShown = subListShown_;
    in.htmlView = panes_->htmlShown();
    in.attachRows = panes_->hasAttachments();
    // Kept as a member because the drag methods reckon from the rectangles last drawn.
    rects_ = PaneLayout(metrics_, in, x, y);
    const PaneRects& r = rects_;
    treeView_->setGeometry(Pixels(r.tree));
    listView_->setGeometry(Pixels(r.list));
    // The same rectangle as the list, so the button fills exactly the space that a hidden list
    // leaves.
    waitCom_->setGeometry(Pixels(r.list));
    waitCom_->lower();
    panes_->setVisible(mailPanesShown_);
    subListView_->setGeometry(Pixels(r.subList));
    // The view follows its table's visible flag.
    subList_.setVisible(r.subListVisible);
    subListView_->setVisible(r.subListVisible);
    // Hidden panes are not placed. A mail without an attachment pane passes an empty rectangle for
    // it.
    if (mailPanesShown_)
        panes_->placePanes({Pixels(r.header), Pixels(r.body), Pixels(r.html),
                            r.attachVisible ? Pixels(r.attach) : QRect()});
    handles_[0]->setGeometry(Pixels(r.splitterV));
    handles_[1]->setGeometry(Pixels(r.splitterH));
    handles_[1]->setVisible(r.splitterHVisible);
    handles_[2]->setGeometry(Pixels(r.crossing));
    // Every layout ends a drag's display, so dragEnd needs no hiding of its own.
    for (QWidget* bar : dragBars_) bar->hide();
    // What was really drawn, which may differ from the x and y asked for. splitter_ is left as it
    // was.
    laidOut_ = {r.splitterV.left(), r.splitterH.top()};
}

// A press on a splitter shows the drag bars where the splitters are; the
// panes stay put until the release.
void TreeFormWindow::dragStart(int index) {
    // The crossing, index 2, passes through both blocks and so shows both bars.
    if (index == 0 || index == 2) {
        const QRectF image = rects_.splitterV;
        // Starts from the drawn place, so a press and release without a move lays the panes out
        // where they were.
        splitter_.setX(image.left());
        // The bar is half as thick as its splitter, rounded down: a width of 75 twips gives 37. It
        // also ends half a gap short.
        dragBars_[0]->setGeometry(Pixels(QRectF(image.left(), image.top(), std::floor(image.width() / 2),
                                                image.height() - metrics_.gapY / 2)));
        dragBars_[0]->show();
        dragBars_[0]->raise();
    }
    if (index == 1 || index == 2) {
        const QRectF image = rects_.splitterH;
        splitter_.setY(image.top());
        dragBars_[1]->setGeometry(Pixels(QRectF(image.left(), image.top(), image.width() - metrics_.gapX / 2,
                                                std::floor(image.height() / 2))));
        dragBars_[1]->show();
        dragBars_[1]->raise();
    }
    dragging_ = true;
}

void TreeFormWindow::dragMove(int index, QPoint at) {
    // Moves are taken only after dragStart has set the flag and shown the bars.
    if (!dragging_) return;
    const QSizeF client = clientSize();
    if (index == 0 || index == 2) {
        // rects_ does not change before the release, so at has to be the whole distance from the
        // drawn place, not the step since the last move. DragBarLeft then settles the position
        // within the client width.
        splitter_.setX(DragBarLeft(metrics_, client.width(), rects_.splitterV.left() + at.x() * kTwips));
        dragBars_[0]->move(qRound(splitter_.x() / kTwips), dragBars_[0]->y());
        if (index == 2) {
            // The level bar follows the upright one: it starts a gap to its right and ends a gap
            // before the window's edge. With a gap of 60, a width of 9000 and the splitter at
            // 3000, it starts at 3060, is 5880 wide and ends at 8940.
            const double left = splitter_.x() + metrics_.gapX;
            dragBars_[1]->setGeometry(Pixels(QRectF(left, rects_.splitterH.top(), client.width() - (left + metrics_.gapX),
                                                    std::floor(rects_.splitterH.height() / 2))));
        }
    }
    if (index == 1 || index == 2) {
        splitter_.setY(DragBarTop(metrics_, client.height(), rects_.splitterH.top() + at.y() * kTwips));
        // For the crossing, the block above has put this bar at its old height with a new left
        // edge. Now only the height is changed.
        dragBars_[1]->move(dragBars_[1]->x(), qRound(splitter_.y() / kTwips));
    }
}

void TreeFormWindow::dragEnd() {
    // A release without a drag is ignored. Otherwise splitter_ holds the last place of the bars,
    // and the panes move there just once.
    if (!dragging_) return;
    dragging_ = false;
    relayout();
}

void TreeFormWindow::closeEvent(QCloseEvent* event) {
    // Any answer but 0 refuses the close, and the window stays open.
    if (form_.QueryUnload(0)) event->ignore();
    else event->accept();
}

void TreeFormWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // A resize keeps the splitters where they are drawn.
    if (rects_.splitterV.isValid()) layOut(laidOut_.x(), laidOut_.y());
    else relayout();
}

void TreeFormWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Runs at every show of the window, not just the first.
    form_.Activate();
}

int TreeFormWindow::shiftOf(Qt::KeyboardModifiers modifiers) {
    // Packs the modifiers into one number, a bit for each: 1 for Shift, kShiftCtrl for Ctrl and 4
    // for Alt. Shift with Alt gives 5.
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? TreeForm::kShiftCtrl : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

void TreeFormWindow::keyPressEvent(QKeyEvent* event) {
    // Stays 0 for keys without a meaning here. They are reported to form_ all the same, so it
    // learns which modifiers are held.
    int code = 0;
    if (event->key() == Qt::Key_Escape) {
        code = TreeForm::kKeyEsc;
        // A press and its release may both pass while the search serves
        // events: the stop is kept until the search sees it.
        finder_.EscPressed();
    }
    else if (event->key() == Qt::Key_F5) code = TreeForm::kKeyF5;
    else if (event->key() == Qt::Key_F3) code = TreeForm::kKeyF3;
    // A key that form_ has handled goes no further; the rest get Qt's usual treatment.
    if (form_.KeyDown(code, shiftOf(event->modifiers()))) event->accept();
    else QMainWindow::keyPressEvent(event);
}

void TreeFormWindow::keyReleaseEvent(QKeyEvent* event) {
    // Qt gives the modifiers as they are after the event, so letting go of Ctrl arrives without
    // its bit. The key itself is always passed as 0.
    form_.KeyUp(0, shiftOf(event->modifiers()));
    QMainWindow::keyReleaseEvent(event);
}
