// The mailbox window: the folder tree, the shown list and the mail panes,
// placed by the pane layout around two splitters, over the windowless frame
// (TreeForm) that loads, keeps the settings and ends it. Closing it only
// hides it; the station shows it again from the tray.
#pragma once

#include "foundation/controls/list_control.h"
#include "foundation/tables/table.h"
#include "mailbox/commands/command_scene.h"
#include "mailbox/commands/list_commands.h"
#include "mailbox/commands/list_routines.h"
#include "mailbox/external/out_mail_commands.h"
#include "mailbox/frame/pane_layout.h"
#include "mailbox/commands/entity_commands.h"
#include "mailbox/frame/tree_form.h"
#include "mailbox/lists/node_list_links.h"
#include "mailbox/lists/node_lists.h"
#include "mailbox/menus/list_menus.h"
#include "mailbox/settings/station_settings_lists.h"
#include "mailbox/routing/list_routing.h"
#include "mailbox/search/mail_find.h"
#include "mailbox/tree/mailbox_folder_tree.h"
#include "foundation/ui/node_list_view.h"
#include "mailbox/view/mail_view_panes.h"
#include "entities/addressbook/address_list_cmd.h"
#include "mailbox/usercmds/user_change_apply.h"
#include "mailbox/usercmds/user_list_cmd.h"
#include "mailbox/usercmds/user_list_scenes.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class ChartMenuBar;
class FolderTreeView;
class PaneFocus;
class QAction;
class QMenu;
class QPushButton;
class SplitterHandle;
class StatusPanels;
class TreeToolbarBar;
class WindowDrag;


namespace MailViewing {
class MailViewPanesWidget;
}

class TreeFormWindow : public QMainWindow,
                       public TreeFormView,
                       public MailViewing::MailViewHost,
                       public NodeListWindow {
    Q_OBJECT
public:
    // Without a consistencyRebuild hook the window's own rebuild answers the
    // unclean-end question.
    explicit TreeFormWindow(TreeFormHooks hooks = {});
    ~TreeFormWindow() override;

    TreeForm& form() { return form_; }
    MailboxFolderTree& folders() { return folders_; }
    // The commands of the external mailboxes' lists.
    OutMailCommands& outMail() { return outMail_; }
    NodeLists& lists() { return lists_; }
    FolderTreeView* treeView() const { return treeView_; }
    QTableView* listView() const { return listView_; }
    // The users of the account selected in the account list.
    QTableView* subListView() const { return subListView_; }
    MailViewing::MailViewPanesWidget* panes() const { return panes_; }
    TreeToolbar& toolbar() { return toolbar_; }
    TreeToolbarBar* toolbarBar() const { return bar_; }
    StatusPanels* statusPanels() const { return statusPanels_; }
    // The please-wait button under the main list.
    QPushButton* waitButton() const { return waitCom_; }
    WindowDrag* drag() const { return drag_; }
    // The node of a mail box in the tree (0 none).
    int boxNode(int box) const;
    // Opens a node: it is selected and its list fills the shown list.
    void nodeOpen(int node, NodeLists::FillStart start = NodeLists::FillStart::Other);
    // Shows the mail of a row of the shown list (1-based), stamping it read.
    void rowShow(int row);
    ChartMenuBar* chartMenu() const { return chartMenu_; }
    // The family's message board, when the dial-up check agrees.
    void BoardOpen();
    // "なんかへん(&R)": the consistency rebuild under the work lock, with the
    // progress window; the shown list is filled again at its end.
    void M_F_ReBuild_Click();
    // Rows of the shown list dropped on a folder and accepted there: the
    // mails or users move as the list's move commands move them, under the
    // work lock.
    void RowsDroppedMove(DragRules::RowDrop operation, const QString& target);

    // The fixed menus: File, View, Help.
    QMenu* fileMenu() const { return fileMenu_; }
    QMenu* viewMenu() const { return viewMenu_; }
    QMenu* helpMenu() const { return helpMenu_; }
    // The state a menu takes when it opens.
    void fileMenuOpen();
    void viewMenuOpen();
    void M_F_Print_Click();
    void M_H_TSB_Click(int index);
    void M_Help_Out_Click(int index);
    void M_Help_Ver_Click();
    void M_F_End_Click();
    // The range entries of the tree menu.
    void M_S_Hyouji_Click();
    void M_S_Pack_Click();
    // The confirmed number of packed months.
    void PackedMonthsSet(int months);

    // The menus "ﾘｽﾄ操作(&D)", "ｻﾌﾞﾒﾆｭ-(&N)" and "ﾂﾘｰ操作(&A)", their model,
    // and the hooks their entries call.
    QMenu* listMenu() const { return listMenu_; }
    QMenu* subMenu() const { return subMenu_; }
    QMenu* treeMenu() const { return treeMenu_; }
    ListMenus& menus() { return menus_; }
    // The routines the list commands reach.
    ListRoutines& routines() { return routines_; }
    // The list's state the menus read now.
    ListMenuInputs menuInputs() const;
    // The right click on the main list: the menu of the node kind, laid out
    // anew and shown at pos; null when the node has none.
    QMenu* listMenuPopup(const QPoint& globalPos);
    // Runs the command of a list menu entry, routed by the shown node's kind.
    void listMenuChosen(int index);
    // The list menus' commands of the account and mail-client lists (the
    // menu item's index), and the PostPet mail-client import (interactive
    // from the File menu, silent when the pet switcher's pet list changed);
    // each under the work lock, dropped when another job holds it.
    void AcountListCmd(int command);
    void MailerListCmd(int command);
    void PexoMailerImport(bool interactive);
    EntityCommands& entityCommands() { return *entities_; }
    // The routing of the two lists' actions (menus, clicks, keys).
    ListRouting& routing() { return routing_; }
    Table& subList() { return subList_; }
    // What the mail and list commands work on, as the window stands now.
    ListCommandScene commandScene();

    // TreeFormView
    void placeLoad() override;
    void placeSave() override;
    QSizeF clientSize() const override;
    double toolbarHeight() const override;
    void splittersPlace(double x, double y) override;
    // Where the panes were laid out last (the splitter pictures), the place
    // stored at the end.
    QPointF splitterPosition() const override { return laidOut_; }
    SplitterHandle* splitterHandle(int index) const { return handles_[index]; }
    void toolbarBuild() override;
    void treeBuild() override;
    void barsShow(bool toolbar, bool statusBar) override;
    void findHistorySet(const QStringList& history) override;
    QStringList findHistory() const override;
    // The list's view and the View menu's check.
    void listViewModeSet(int mode) override;
    int listViewMode() const override { return viewMode_; }
    void viewButtonPress(int mode) override;
    void receiveOpen() override;
    void listFillQueue(int delayMs) override;
    void openListRefill() override;
    void windowHide() override { hide(); }
    void dragModeReset() override;
    bool windowVisible() const override { return isVisible(); }
    bool isForeground() const override { return isActiveWindow(); }
    // The store's side.
    FolderTree* tree() override { return &folders_.tree(); }
    int fixedNode(int box) const override { return boxNode(box); }
    int shownNode() const override { return lists_.OpenNodeIndex; }
    // Filled first when its fill is pending.
    Table* shownList() override {
        form_.ShownListFill();
        return &shown_;
    }
    QString shownMailPath() const override;
    quint64 windowHandle() const override { return quint64(winId()); }
    void setCaption(const QString& text) override { setWindowTitle(text); }
    void setStatusText(const QString& text) override;
    void releaseSettingsButton() override;
    void setConnectionButton(int connected) override;
    void countPanelSet(int side, const QString& text, const QString& pictureKey) override;
    void toolButtonEnable(const QString& key, bool enabled) override;
    void toolButtonTipSet(const QString& key, const QString& tip) override;
    void toolButtonPress(const QString& key, bool pressed) override;
    void clearView() override;
    int askYesNo(const QString& text, int defaultButton, int timeoutSeconds) override;
    QString chooseImportFiles(const QString& folder) override;
    int askButtons(const QString& text, const QStringList& captions) override;
    void treeRangeChange() override;

    // MailViewHost
    Table* mailList() override { return &shown_; }
    int openNodeKind() const override { return lists_.OpenNodeKind; }
    void acountUserListSet(int row) override;
    void layoutPanes() override { relayout(); }
    void viewButtonsSet(int mode, bool htmlEnabled, bool enabled) override;
    // A shown mail row: the list search and the text search go on from it.
    void searchPositionSet(int row, int offset) override { finder_.PositionSet(row, offset); }

    // NodeListWindow
    void clearMailText() override;
    void mailPaneReset(bool showMailPanes, bool showSubList) override;
    void setListMenuEnabled(bool enabled) override;
    void listMenuSet() override;
    void searchItemsRebuild() override;
    void setBusyPointer(bool busy) override;
    void progressStart(int steps, const QString& caption) override;
    void progressStep() override;
    void progressEnd() override;

    // The search: one run with the text of the find field and the chosen
    // target (FIND, Enter in the field, F3; Shift held searches backwards).
    void FindStart();
    // Where the list search stands (1-based row, 0 before the first).
    int listSearchPos() const { return finder_.listPosition(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    EntityCommandLinks EntityLinks();
    void relayout();
    void layOut(double x, double y);
    void dragStart(int index);
    void dragMove(int index, QPoint at);
    void dragEnd();
    static int shiftOf(Qt::KeyboardModifiers modifiers);
    OutMailCalls outMailCalls();
    // The window's own answers to the hooks a caller left empty.
    TreeFormHooks withOwnParts(TreeFormHooks hooks);
    ToolbarCalls toolbarCalls();
    void waitPictureChange();
    void menusMake();
    void windowMenusMake();
    void viewFlagToggle(bool& flag, bool refills);
    void listMenuFill();
    void subMenuFill();
    // The user, group and address-book lists' commands.
    UserSceneCalls userSceneCalls();
    void userListCommand(int command, bool sub);
    void addressListCommand(AddressListCommand command);
    // "ﾌｧｲﾙ(&F)": the new-entry commands and the address-book imports.
    void importCommand(const std::function<void()>& open);
    void newEntryCommand(int command);
    ListRoutineCalls routineCalls();
    CommandSceneCalls sceneCalls();
    ListRouteCalls routeCalls();
    void saveFileOpen();
    void treeMenuChosen(int entry);
    void findButtonSet(bool idle);
    MailFindCalls findCalls();
    // The tree's events: a picked node (byKeys: walked to by the tree's
    // keys), expand and collapse, the Delete key.
    void treeNodeClick(int node, bool byKeys);
    void treeExpandChange(int node, bool expanded);
    void treeDeleteKey();

    TreeForm form_;
    MailboxFolderTree folders_;
    Table shown_;
    Table subList_;
    ListControl list_{shown_};
    StationSettingsLists settingsLists_{folders_.tree()};
    NodeLists lists_;
    OutMailCommands outMail_;
    std::unique_ptr<EntityCommands> entities_;
    FolderTreeView* treeView_ = nullptr;
    ChartMenuBar* chartMenu_ = nullptr;
    NodeListView* listView_ = nullptr;
    NodeListView* subListView_ = nullptr;
    MailViewing::MailViewPanesWidget* panes_ = nullptr;
    TreeToolbar toolbar_;
    TreeToolbarBar* bar_ = nullptr;
    StatusPanels* statusPanels_ = nullptr;
    QPushButton* waitCom_ = nullptr;
    WindowDrag* drag_ = nullptr;
    PaneFocus* paneFocus_ = nullptr;
    PaneMetrics metrics_;
    // The place a re-arrangement starts from (the drag bars) and the place
    // the panes were laid out with (the splitter pictures, clamped).
    QPointF splitter_;
    QPointF laidOut_;
    PaneRects rects_;
    SplitterHandle* handles_[3] = {};
    QWidget* dragBars_[2] = {};
    bool dragging_ = false;
    int viewMode_ = 2;
    bool mailPanesShown_ = false;
    ListMenus menus_;
    ListRoutines routines_{menus_, routineCalls()};
    CommandScenes scenes_{folders_.tree(), shown_, lists_, menus_, form_, sceneCalls()};
    UserListScenes userScenes_{folders_, shown_, subList_, lists_, form_, userSceneCalls()};
    QMenu* listMenu_ = nullptr;
    QMenu* subMenu_ = nullptr;
    QMenu* treeMenu_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* popup_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QAction* fileRenew_ = nullptr;
    QAction* fileRecv_ = nullptr;
    QAction* fileSend_ = nullptr;
    QAction* filePrint_ = nullptr;
    std::array<QAction*, 3> viewModes_{};
    QAction* viewSpeed_ = nullptr;
    QAction* viewPacked_ = nullptr;
    QAction* viewFindOut_ = nullptr;
    std::array<QAction*, 2> viewBars_{};
    // The speech engine's registration, looked up once.
    bool speechEngine_ = false;
    bool subListShown_ = false;
    ListRouting routing_{routeCalls()};
    MailFind finder_{findCalls()};
};
