#include "mailbox/ui/frame/tree_form_window.h"

#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/ui/form_place.h"
#include "foundation/ui/msg_box_options.h"
#include "foundation/ui/msg_out_module.h"
#include "foundation/ui/node_tree_model.h"
#include "foundation/ui/table_header_layout.h"
#include "foundation/ui/table_model.h"
#include "mailbox/ui/view/mail_view_panes_widget.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>

namespace {

constexpr double kTwips = BaseModule::kTwipsPerPixel;
constexpr int kBoxNodeKind = 1;  // a node whose list holds the mails of a box
// The visible columns of a mail list until the stored column choice applies:
// title, date, sender, size.
constexpr int kShownMailColumns = 4;

// The mail boxes of the tree, in the order they stand under "メール".
struct BoxNodeRow {
    int box;
    const char16_t* key;
    const char16_t* caption;
};
constexpr BoxNodeRow kBoxNodeRows[] = {
    {0, u"TH-0003", u"受信"},   {2, u"TH-0004", u"送信"},     {11, u"TW-0007", u"迷惑"},
    {1, u"TH-0005", u"受信済"}, {3, u"TH-0006", u"送信済"},   {4, u"TA-0011", u"圧縮保存"},
    {5, u"TZ-0012", u"削除予定"}, {6, u"TO-0013", u"メモ帳"},
};

QRect Pixels(const QRectF& twips) {
    return QRectF(twips.left() / kTwips, twips.top() / kTwips, twips.width() / kTwips, twips.height() / kTwips)
        .toRect();
}

}  // namespace

TreeFormWindow::TreeFormWindow(TreeFormHooks hooks) : form_(*this, std::move(hooks)) {
    setObjectName(QStringLiteral("TreeForm"));
    setWindowTitle(QStringLiteral("詳細表示"));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    treeView_ = new NodeTreeView(&nodes_, nullptr, central);
    treeView_->setHeaderHidden(true);
    AllDEF::SetTableColumns(TableKinds::kMail, shown_);
    listModel_ = new TableModel(&shown_, this);
    listView_ = new QTableView(central);
    listView_->setModel(listModel_);
    listView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    listView_->setSelectionMode(QAbstractItemView::SingleSelection);
    listView_->verticalHeader()->hide();
    new TableHeaderLayout(listModel_, listView_->horizontalHeader());
    panes_ = new MailViewing::MailViewPanesWidget(*this, central);
    addToolBar(new QToolBar(QStringLiteral("Toolbar1"), this));
    statusText_ = new QLabel(this);
    statusBar()->addWidget(statusText_, 1);

    connect(treeView_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { nodeOpen(treeView_->nodeModel()->nodeOf(current)); });
    connect(listView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) rowShow(current.row() + 1);
            });
    const QFontMetricsF fm(font());
    metrics_ = CharMetrics(fm.horizontalAdvance(QLatin1Char('W')) * kTwips, fm.height() * kTwips);
}

TreeFormWindow::~TreeFormWindow() {
    if (form_.loaded()) form_.Unload();
}

int TreeFormWindow::boxNode(int box) const {
    const auto it = boxNodes_.find(box);
    return it == boxNodes_.end() ? 0 : it->second;
}

void TreeFormWindow::placeLoad() { BaseModule::FormPlaceLoad(this, 1, 0); }
void TreeFormWindow::placeSave() { BaseModule::FormPlaceSave(this); }

QSizeF TreeFormWindow::clientSize() const {
    const QSize size = centralWidget()->size();
    return {size.width() * kTwips, size.height() * kTwips};
}

double TreeFormWindow::toolbarHeight() const { return 0; }  // the tool bar stands above the client area

void TreeFormWindow::splittersPlace(double x, double y) {
    splitter_ = {x, y};
    relayout();
}

// Until the fixed tree is built in full, the mail boxes under the root.
void TreeFormWindow::treeBuild(const QString& rootCaption) {
    nodes_.clear();
    boxNodes_.clear();
    const int root = nodes_.add(0, QStringLiteral("TR-0001"), rootCaption, QStringLiteral("CLOSEHOLDER"));
    nodes_.setTag(root, QStringLiteral("Kivo Mail"));
    nodes_.setExpandedImage(root, QStringLiteral("OPENHOLDER"));
    const int mail = nodes_.add(root, QStringLiteral("TR-0002"), QStringLiteral("メール"), QStringLiteral("CLOSEHOLDER"));
    for (const BoxNodeRow& row : kBoxNodeRows)
        boxNodes_[row.box] = nodes_.add(mail, QString::fromUtf16(row.key), QString::fromUtf16(row.caption),
                                        QStringLiteral("CLOSEHOLDER"));
    nodes_.setExpanded(root, true);
    nodes_.setExpanded(mail, true);
    treeView_->expandAll();
}

void TreeFormWindow::barsShow(bool toolbar, bool statusBarShown) {
    for (QToolBar* bar : findChildren<QToolBar*>()) bar->setVisible(toolbar);
    statusBar()->setVisible(statusBarShown);
}

void TreeFormWindow::receiveOpen() {
    const int node = boxNode(MailBoxes::kReceive);
    nodes_.select(node);
    treeView_->setCurrentIndex(treeView_->nodeModel()->indexOfNode(node));
    nodeOpen(node);
}

void TreeFormWindow::openListRefill() { nodeOpen(openNode_); }

// The list of a box node: the rows of its box table.
void TreeFormWindow::nodeOpen(int node) {
    int box = -1;
    for (const auto& [b, n] : boxNodes_)
        if (n == node) box = b;
    openNode_ = node;
    openKind_ = box >= 0 ? kBoxNodeKind : 0;
    panes_->mailView().BoxClear();
    std::vector<TableRow> rows;
    if (const Table* table = box >= 0 ? TableList(box) : nullptr)
        for (int r = 1; r <= table->rowCount(); ++r) rows.push_back(*table->row(r));
    list_.fill(std::move(rows));
    for (int header = kShownMailColumns + 1; header <= shown_.columnCount(); ++header)
        list_.setColumnShown(header, false);
    mailPanesShown_ = box >= 0;
    relayout();
}

void TreeFormWindow::rowShow(int row) {
    list_.setCurrentRow(row);
    panes_->mailView().MailListSelShow(-1);
}

QString TreeFormWindow::shownMailPath() const { return panes_->mailView().shownFile(); }

void TreeFormWindow::setStatusText(const QString& text) { statusText_->setText(text); }

void TreeFormWindow::clearView() { panes_->mailView().BoxClear(); }

int TreeFormWindow::askYesNo(const QString& text, int defaultButton, int timeoutSeconds) {
    return MsgOutModule::MsgYesNo(text, defaultButton == 6 ? 1 : 2, MsgAlign::kCenter, 3, timeoutSeconds);
}

void TreeFormWindow::relayout() {
    if (!centralWidget()) return;
    const QSizeF client = clientSize();
    PaneLayoutInput in;
    in.scaleWidth = client.width();
    in.scaleHeight = client.height();
    in.toolbarShown = in.statusBarShown = false;  // both stand outside the client area
    in.mailPanesShown = mailPanesShown_;
    const PaneRects r = PaneLayout(metrics_, in, splitter_.x(), splitter_.y());
    treeView_->setGeometry(Pixels(r.tree));
    listView_->setGeometry(Pixels(r.list));
    // The header, body and attachments are one widget of the mail view.
    panes_->setVisible(mailPanesShown_);
    if (mailPanesShown_) panes_->setGeometry(Pixels(r.header.united(r.body)));
}

void TreeFormWindow::closeEvent(QCloseEvent* event) {
    if (form_.QueryUnload(0)) event->ignore();
    else event->accept();
}

void TreeFormWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    relayout();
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
