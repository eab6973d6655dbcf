#include "mailbox/ui/frame/tree_form_window.h"

#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/station_clock.h"
#include "foundation/ui/form_place.h"
#include "foundation/ui/msg_box_options.h"
#include "foundation/ui/msg_out_module.h"
#include "mailbox/ui/dragdrop/window_drag.h"
#include "mailbox/ui/frame/splitter_handle.h"
#include "mailbox/ui/lists/node_list_view.h"
#include "mailbox/ui/tree/folder_tree_view.h"
#include "mailbox/ui/view/mail_view_panes_widget.h"
#include "maillib/companions/main_options.h"
#include "store/tree/fixed_nodes.h"

#include <QCloseEvent>
#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>

#include <cmath>

namespace {

constexpr double kTwips = BaseModule::kTwipsPerPixel;
constexpr int kDesignWidth = 800;
constexpr int kDesignHeight = 600;

QRect Pixels(const QRectF& twips) {
    return QRectF(twips.left() / kTwips, twips.top() / kTwips, twips.width() / kTwips, twips.height() / kTwips)
        .toRect();
}

}  // namespace

TreeFormWindow::TreeFormWindow(TreeFormHooks hooks)
    : form_(*this, std::move(hooks)),
      lists_(shown_, subList_, folders_, form_.settings(), *this, settingsLists_) {
    setObjectName(QStringLiteral("TreeForm"));
    setWindowTitle(QStringLiteral("詳細表示"));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    treeView_ = new FolderTreeView(&folders_.tree(), central);
    treeView_->setHeaderHidden(true);
    AllDEF::SetTableColumns(TableKinds::kMail, shown_);
    listView_ = new NodeListView(shown_, central);
    AllDEF::SetTableColumns(TableKinds::kUserView, subList_);
    subListView_ = new NodeListView(subList_, central);
    subListView_->setObjectName(QStringLiteral("SubListView"));
    subList_.setVisible(false);
    panes_ = new MailViewing::MailViewPanesWidget(*this, central);
    for (int i = 0; i < 3; ++i) {
        handles_[i] = new SplitterHandle(i, central);
        connect(handles_[i], &SplitterHandle::pressed, this, &TreeFormWindow::dragStart);
        connect(handles_[i], &SplitterHandle::moved, this, &TreeFormWindow::dragMove);
        connect(handles_[i], &SplitterHandle::released, this, &TreeFormWindow::dragEnd);
    }
    for (QWidget*& bar : dragBars_) {
        bar = new QWidget(central);
        bar->setAutoFillBackground(true);
        bar->setBackgroundRole(QPalette::Mid);
        bar->hide();
    }
    addToolBar(new QToolBar(QStringLiteral("Toolbar1"), this));
    statusText_ = new QLabel(this);
    statusBar()->addWidget(statusText_, 1);

    WindowDrag::Links dragLinks;
    dragLinks.shown = [this] {
        FolderTree& tree = folders_.tree();
        return DragRules::ShownNode{lists_.OpenNodeKey, lists_.OpenNodeKind, tree.key(lists_.OpenFixedIndex)};
    };
    dragLinks.listFilling = [this] { return lists_.NodeListBusy; };
    dragLinks.rowsDropped = [this](DragRules::RowDrop operation, const QString& target) {
        if (form_.hooks().rowsDropped) form_.hooks().rowsDropped(operation, target);
    };
    drag_ = new WindowDrag(folders_.tree(), treeView_, listView_, shown_, std::move(dragLinks), this);

    connect(treeView_, &FolderTreeView::nodePicked, this, &TreeFormWindow::nodeOpen);
    connect(listView_, &NodeListView::rowPicked, this, [this](int row) {
        list_.setCurrentRow(row, false);
        panes_->mailView().MailListSelShow(-1);
    });
    const QFontMetricsF fm(font());
    metrics_ = CharMetrics(fm.horizontalAdvance(QLatin1Char('W')) * kTwips, fm.height() * kTwips);
    central->setMinimumSize(Pixels(QRectF(QPointF(), ResizeClamp(metrics_, {}))).size());
    // The design size: the splitters of a first start are placed in it.
    resize(kDesignWidth, kDesignHeight);
}

TreeFormWindow::~TreeFormWindow() {
    if (form_.loaded()) form_.Unload();
}

int TreeFormWindow::boxNode(int box) const {
    if (folders_.tree().nodeCount() < FixedNodes::kCount) return 0;
    for (int position = 1; position <= FixedNodes::kCount; ++position)
        if (FixedNodes::At(position).box == box) return position;
    return 0;
}

void TreeFormWindow::placeLoad() { BaseModule::FormPlaceLoad(this, 1, 0); }
void TreeFormWindow::placeSave() { BaseModule::FormPlaceSave(this); }

QSizeF TreeFormWindow::clientSize() const {
    // A hidden window has not placed its client area yet.
    if (!isVisible() && layout()) layout()->activate();
    const QSize size = centralWidget()->size();
    return {size.width() * kTwips, size.height() * kTwips};
}

double TreeFormWindow::toolbarHeight() const { return 0; }  // the tool bar stands above the client area

void TreeFormWindow::splittersPlace(double x, double y) {
    splitter_ = {x, y};
    relayout();
}

void TreeFormWindow::treeBuild() {
    const TreeFormSettings& settings = form_.settings();
    folders_.rangeStart = settings.mailShowRange[0];
    folders_.rangeLength = settings.mailShowRange[1];
    folders_.packedShowMonths = settings.packedShowMonths;
    folders_.packingAgeDays = MainOptions::PackDays();
    folders_.build(StationClock::Now().date());
    folders_.tree().setExpanded(FixedNodes::kRoot, true);
}

void TreeFormWindow::barsShow(bool toolbar, bool statusBarShown) {
    for (QToolBar* bar : findChildren<QToolBar*>()) bar->setVisible(toolbar);
    statusBar()->setVisible(statusBarShown);
}

void TreeFormWindow::dragModeReset() { drag_->reset(); }

void TreeFormWindow::receiveOpen() { nodeOpen(boxNode(MailBoxes::kReceive)); }

void TreeFormWindow::openListRefill() { lists_.NodeListSet(-1); }

void TreeFormWindow::nodeOpen(int node) {
    if (node == 0) return;
    folders_.tree().select(node);
    lists_.NodeListSet(-1);
}

void TreeFormWindow::clearMailText() { panes_->mailView().BoxClear(); }

void TreeFormWindow::mailPaneReset(bool showMailPanes, bool showSubList) {
    mailPanesShown_ = showMailPanes;
    subListShown_ = showSubList;
    panes_->mailView().BoxClear();
    relayout();
}

void TreeFormWindow::acountUserListSet(int row) { settingsLists_.acountUserListSet(shown_, row, subList_); }

void TreeFormWindow::rowShow(int row) {
    // The shown mail's row is the list's current, highlighted row.
    list_.setCurrentRow(row);
    listView_->currentRowSet(row);
    panes_->mailView().MailListSelShow(-1);
}

QString TreeFormWindow::shownMailPath() const { return panes_->mailView().shownFile(); }

void TreeFormWindow::setStatusText(const QString& text) { statusText_->setText(text); }

void TreeFormWindow::clearView() { panes_->mailView().BoxClear(); }

int TreeFormWindow::askYesNo(const QString& text, int defaultButton, int timeoutSeconds) {
    return MsgOutModule::MsgYesNo(text, defaultButton == 6 ? 1 : 2, MsgAlign::kCenter, 3, timeoutSeconds);
}

void TreeFormWindow::treeRangeChange() {
    const int side = folders_.treeRangeChange(StationClock::Now().date(), lists_.OpenNodeKey);
    if (side < 0) return;
    lists_.RangeListSet({folders_.rangeStart, folders_.rangeLength}, side);
    LVBaseModule::ColumnWidthFitAll(shown_, -1);
}

void TreeFormWindow::relayout() { layOut(splitter_.x(), splitter_.y()); }

void TreeFormWindow::layOut(double x, double y) {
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
    rects_ = PaneLayout(metrics_, in, x, y);
    const PaneRects& r = rects_;
    treeView_->setGeometry(Pixels(r.tree));
    listView_->setGeometry(Pixels(r.list));
    panes_->setVisible(mailPanesShown_);
    subListView_->setGeometry(Pixels(r.subList));
    // The view follows its table's visible flag.
    subList_.setVisible(r.subListVisible);
    subListView_->setVisible(r.subListVisible);
    if (mailPanesShown_)
        panes_->placePanes({Pixels(r.header), Pixels(r.body), Pixels(r.html),
                            r.attachVisible ? Pixels(r.attach) : QRect()});
    handles_[0]->setGeometry(Pixels(r.splitterV));
    handles_[1]->setGeometry(Pixels(r.splitterH));
    handles_[1]->setVisible(r.splitterHVisible);
    handles_[2]->setGeometry(Pixels(r.crossing));
    for (QWidget* bar : dragBars_) bar->hide();
    laidOut_ = {r.splitterV.left(), r.splitterH.top()};
}

// A press on a splitter shows the drag bars where the splitters are; the
// panes stay put until the release.
void TreeFormWindow::dragStart(int index) {
    if (index == 0 || index == 2) {
        const QRectF image = rects_.splitterV;
        splitter_.setX(image.left());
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
    if (!dragging_) return;
    const QSizeF client = clientSize();
    if (index == 0 || index == 2) {
        splitter_.setX(DragBarLeft(metrics_, client.width(), rects_.splitterV.left() + at.x() * kTwips));
        dragBars_[0]->move(qRound(splitter_.x() / kTwips), dragBars_[0]->y());
        if (index == 2) {
            const double left = splitter_.x() + metrics_.gapX;
            dragBars_[1]->setGeometry(Pixels(QRectF(left, rects_.splitterH.top(), client.width() - (left + metrics_.gapX),
                                                    std::floor(rects_.splitterH.height() / 2))));
        }
    }
    if (index == 1 || index == 2) {
        splitter_.setY(DragBarTop(metrics_, client.height(), rects_.splitterH.top() + at.y() * kTwips));
        dragBars_[1]->move(dragBars_[1]->x(), qRound(splitter_.y() / kTwips));
    }
}

void TreeFormWindow::dragEnd() {
    if (!dragging_) return;
    dragging_ = false;
    relayout();
}

void TreeFormWindow::closeEvent(QCloseEvent* event) {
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
    form_.Activate();
}

int TreeFormWindow::shiftOf(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? TreeForm::kShiftCtrl : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

void TreeFormWindow::keyPressEvent(QKeyEvent* event) {
    int code = 0;
    if (event->key() == Qt::Key_Escape) code = TreeForm::kKeyEsc;
    else if (event->key() == Qt::Key_F5) code = TreeForm::kKeyF5;
    else if (event->key() == Qt::Key_F3) code = TreeForm::kKeyF3;
    if (form_.KeyDown(code, shiftOf(event->modifiers()))) event->accept();
    else QMainWindow::keyPressEvent(event);
}

void TreeFormWindow::keyReleaseEvent(QKeyEvent* event) {
    form_.KeyUp(0, shiftOf(event->modifiers()));
    QMainWindow::keyReleaseEvent(event);
}
