// The mailbox window: the folder tree, the shown list and the mail panes,
// placed by the pane layout around two splitters, over the windowless frame
// (TreeForm) that loads, keeps the settings and ends it. Closing it only
// hides it; the station shows it again from the tray.
#pragma once

#include "foundation/controls/list_control.h"
#include "foundation/controls/node_tree.h"
#include "foundation/tables/table.h"
#include "mailbox/frame/pane_layout.h"
#include "mailbox/frame/tree_form.h"
#include "mailbox/view/mail_view_panes.h"

#include <QMainWindow>

#include <map>

class NodeTreeView;
class QLabel;
class QTableView;
class TableModel;

namespace MailViewing {
class MailViewPanesWidget;
}

class TreeFormWindow : public QMainWindow, public TreeFormView, public MailViewing::MailViewHost {
    Q_OBJECT
public:
    explicit TreeFormWindow(TreeFormHooks hooks = {});
    ~TreeFormWindow() override;

    TreeForm& form() { return form_; }
    NodeTree& nodes() { return nodes_; }
    NodeTreeView* treeView() const { return treeView_; }
    QTableView* listView() const { return listView_; }
    MailViewing::MailViewPanesWidget* panes() const { return panes_; }
    // The node of a mail box in the tree (0 none).
    int boxNode(int box) const;
    // Opens a node: its list fills the shown list.
    void nodeOpen(int node);
    // Shows the mail of a row of the shown list (1-based), stamping it read.
    void rowShow(int row);

    // TreeFormView
    void placeLoad() override;
    void placeSave() override;
    QSizeF clientSize() const override;
    double toolbarHeight() const override;
    void splittersPlace(double x, double y) override;
    QPointF splitterPosition() const override { return splitter_; }
    void treeBuild(const QString& rootCaption) override;
    void barsShow(bool toolbar, bool statusBar) override;
    void findHistorySet(const QStringList& history) override { findHistory_ = history; }
    QStringList findHistory() const override { return findHistory_; }
    void listViewModeSet(int mode) override { viewMode_ = mode; }
    int listViewMode() const override { return viewMode_; }
    void receiveOpen() override;
    void openListRefill() override;
    void windowHide() override { hide(); }
    bool windowVisible() const override { return isVisible(); }
    // The store's side.
    int fixedNode(int box) const override { return boxNode(box); }
    int shownNode() const override { return openNode_; }
    Table* shownList() override { return &shown_; }
    QString shownMailPath() const override;
    quint64 windowHandle() const override { return quint64(winId()); }
    void setCaption(const QString& text) override { setWindowTitle(text); }
    void setStatusText(const QString& text) override;
    void clearView() override;
    int askYesNo(const QString& text, int defaultButton, int timeoutSeconds) override;

    // MailViewHost
    Table* mailList() override { return &shown_; }
    int selectedRow() override { return list_.currentRow(); }
    int openNodeKind() const override { return openKind_; }
    void layoutPanes() override { relayout(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void relayout();
    static int shiftOf(Qt::KeyboardModifiers modifiers);

    TreeForm form_;
    NodeTree nodes_;
    std::map<int, int> boxNodes_;  // box -> node
    Table shown_;
    ListControl list_{shown_};
    NodeTreeView* treeView_ = nullptr;
    TableModel* listModel_ = nullptr;
    QTableView* listView_ = nullptr;
    MailViewing::MailViewPanesWidget* panes_ = nullptr;
    QLabel* statusText_ = nullptr;
    PaneMetrics metrics_;
    QPointF splitter_;
    QStringList findHistory_;
    int viewMode_ = 2;
    int openNode_ = 0;
    int openKind_ = 0;
    bool mailPanesShown_ = false;
};
