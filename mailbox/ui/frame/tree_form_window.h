// The mailbox window: the folder tree, the shown list and the mail panes,
// placed by the pane layout around two splitters, over the windowless frame
// (TreeForm) that loads, keeps the settings and ends it. Closing it only
// hides it; the station shows it again from the tray.
#pragma once

#include "foundation/controls/list_control.h"
#include "foundation/tables/table.h"
#include "mailbox/frame/pane_layout.h"
#include "mailbox/frame/tree_form.h"
#include "mailbox/lists/node_list_links.h"
#include "mailbox/lists/node_lists.h"
#include "mailbox/settings/station_settings_lists.h"
#include "mailbox/tree/mailbox_folder_tree.h"
#include "mailbox/ui/lists/node_list_view.h"
#include "mailbox/view/mail_view_panes.h"

#include <QMainWindow>

class FolderTreeView;
class QLabel;
class SplitterHandle;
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
    explicit TreeFormWindow(TreeFormHooks hooks = {});
    ~TreeFormWindow() override;

    TreeForm& form() { return form_; }
    MailboxFolderTree& folders() { return folders_; }
    NodeLists& lists() { return lists_; }
    FolderTreeView* treeView() const { return treeView_; }
    QTableView* listView() const { return listView_; }
    // The users of the account selected in the account list.
    QTableView* subListView() const { return subListView_; }
    MailViewing::MailViewPanesWidget* panes() const { return panes_; }
    WindowDrag* drag() const { return drag_; }
    // The node of a mail box in the tree (0 none).
    int boxNode(int box) const;
    // Opens a node: it is selected and its list fills the shown list.
    void nodeOpen(int node);
    // Shows the mail of a row of the shown list (1-based), stamping it read.
    void rowShow(int row);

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
    void treeBuild() override;
    void barsShow(bool toolbar, bool statusBar) override;
    void findHistorySet(const QStringList& history) override { findHistory_ = history; }
    QStringList findHistory() const override { return findHistory_; }
    void listViewModeSet(int mode) override { viewMode_ = mode; }
    int listViewMode() const override { return viewMode_; }
    void receiveOpen() override;
    void openListRefill() override;
    void windowHide() override { hide(); }
    void dragModeReset() override;
    bool windowVisible() const override { return isVisible(); }
    // The store's side.
    FolderTree* tree() override { return &folders_.tree(); }
    int fixedNode(int box) const override { return boxNode(box); }
    int shownNode() const override { return lists_.OpenNodeIndex; }
    Table* shownList() override { return &shown_; }
    QString shownMailPath() const override;
    quint64 windowHandle() const override { return quint64(winId()); }
    void setCaption(const QString& text) override { setWindowTitle(text); }
    void setStatusText(const QString& text) override;
    void clearView() override;
    int askYesNo(const QString& text, int defaultButton, int timeoutSeconds) override;
    void treeRangeChange() override;

    // MailViewHost
    Table* mailList() override { return &shown_; }
    int selectedRow() override { return list_.currentRow(); }
    int openNodeKind() const override { return lists_.OpenNodeKind; }
    void acountUserListSet(int row) override;
    void layoutPanes() override { relayout(); }

    // NodeListWindow
    void clearMailText() override;
    void mailPaneReset(bool showMailPanes, bool showSubList) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void relayout();
    void layOut(double x, double y);
    void dragStart(int index);
    void dragMove(int index, QPoint at);
    void dragEnd();
    static int shiftOf(Qt::KeyboardModifiers modifiers);

    TreeForm form_;
    MailboxFolderTree folders_;
    Table shown_;
    Table subList_;
    ListControl list_{shown_};
    StationSettingsLists settingsLists_{folders_.tree()};
    NodeLists lists_;
    FolderTreeView* treeView_ = nullptr;
    NodeListView* listView_ = nullptr;
    NodeListView* subListView_ = nullptr;
    MailViewing::MailViewPanesWidget* panes_ = nullptr;
    WindowDrag* drag_ = nullptr;
    QLabel* statusText_ = nullptr;
    PaneMetrics metrics_;
    // The place a re-arrangement starts from (the drag bars) and the place
    // the panes were laid out with (the splitter pictures, clamped).
    QPointF splitter_;
    QPointF laidOut_;
    PaneRects rects_;
    SplitterHandle* handles_[3] = {};
    QWidget* dragBars_[2] = {};
    bool dragging_ = false;
    QStringList findHistory_;
    int viewMode_ = 2;
    bool mailPanesShown_ = false;
    bool subListShown_ = false;
};
