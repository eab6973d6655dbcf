/*
 * Holds the panes of one mail: header, a stack of text, source and HTML bodies, and the attachment
 * list. MailView drives them through this widget, while menu entries, list clicks and page links
 * go back to MailView's commands. The HTML view joins the stack only when first needed, so html_
 * and page_ are null until then. The panes start in a simple column layout; the first placePanes
 * call ends that, and from then on the window gives the rectangles.
 */
#include "mailbox/ui/view/mail_view_panes_widget.h"

#include "foundation/ui/base_events.h"
#include "foundation/ui/common_dialogs.h"
#include "foundation/ui/find_module.h"
#include "foundation/ui/msg_out_module.h"
#include "foundation/ui/table_model.h"
#include "foundation/ui/text_print.h"
#include "maillib/ui/web/mail_html_pane.h"
#include "maillib/ui/web/page_watch.h"
#include "maillib/mime/work_paths.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace MailViewing {

namespace {

constexpr int kShiftKey = 16;

// Opens a web link in the desktop's browser.
void openInBrowser(const QUrl& url) { QDesktopServices::openUrl(url); }

}  // namespace

// boxes_ is built from the three text panes, so these must be declared before it in the class:
// members are initialised in the order of declaration, not of this list.
MailViewPanesWidget::MailViewPanesWidget(MailViewHost& host, QWidget* parent)
    : QWidget(parent),
      header_(MailEasyOutModule::ReadOnlyPane(this, "MailHeadText")),
      text_(MailEasyOutModule::ReadOnlyPane(this, "MailTextBox")),
      source_(MailEasyOutModule::ReadOnlyPane(this, "MailSRCBox")),
      html_(nullptr),
      page_(nullptr),
      body_(new QStackedWidget(this)),
      parts_(new MailEasyOutModule::MailPartList(this)),
      textMenu_(new QMenu(QStringLiteral("補助(&S)"), this)),
      partsMenu_(new QMenu(QStringLiteral("添付ﾌｧｲﾙ(&T)"), this)),
      boxes_(text_, header_, source_),
      host_(host) {
    body_->addWidget(text_);
    body_->addWidget(source_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header_);
    layout->addWidget(body_, 1);
    layout->addWidget(parts_);

    // Made once the panes exist, since MailView receives this widget to work on. The part list
    // below takes a pointer to its parts(), so view_ must in turn exist before showParts.
    view_ = std::make_unique<MailView>(*this, host);
    view_->launcher = openInBrowser;
    view_->ask = [this](const QString& question) {
        return QMessageBox::question(this, QString(), question) == QMessageBox::Yes;
    };
    view_->notice = [](const QString& text) { MsgOutModule::MsgOk(text, 3, 10, -1); };
    view_->saveDialog = [this](const QString& folder, const QString& name) {
        return CommonModule::SaveDialogShow(this, folder, name);
    };

    partsMenu_->addAction(QStringLiteral("保存(&S)"), this, [this] { view_->AttachmentCommand(0); });
    partsMenu_->addAction(QStringLiteral("実行(&E)"), this, [this] { view_->AttachmentCommand(1); });
    parts_->showParts(&view_->parts(), [this](int row) { view_->AttachmentOpen(row); }, partsMenu_);
    partsModel_ = parts_->partsModel();
    // Placed apart, the window's layout decides when rows show the list.
    const auto partsShown = [this] {
        const bool rows = partsModel_->rowCount() > 0;
        // Before placement the list is visible exactly when it has rows. Afterwards only the empty
        // case acts: with 0 rows the list hides at once, with 3 rows its visibility stays as
        // placePanes set it.
        if (!placed_ || !rows) parts_->setVisible(rows);
    };
    connect(partsModel_, &QAbstractItemModel::modelReset, this, partsShown);
    connect(partsModel_, &QAbstractItemModel::rowsInserted, this, partsShown);
    connect(partsModel_, &QAbstractItemModel::rowsRemoved, this, partsShown);

    text_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(text_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The entries are enabled anew at each opening, because the selection they depend on may
        // have changed since the last one.
        textMenuAboutToShow();
        textMenu_->popup(text_->viewport()->mapToGlobal(at));
    });
    textMenu_->addAction(QStringLiteral("ブラウザー起動(&U)"), this, [this] { view_->BrowserOpenSelection(); });
    textMenu_->addAction(QStringLiteral("メールを書く(&M)"), this, [this] { view_->MailWriteSelection(); });
    textMenu_->addAction(QStringLiteral("ファイルとして保存(&W)"), this, [this] { view_->SaveBodyAsFile(); });
    showTextPane();
}

MailViewPanesWidget::~MailViewPanesWidget() = default;

void MailViewPanesWidget::textMenuAboutToShow() {
    const MailView::SelectionMenu state = view_->SelectionMenuState();
    const QList<QAction*> entries = textMenu_->actions();
    // The entries are found by position, in the order the constructor adds them: browser, write
    // mail, save as file. An entry inserted there shifts these indexes.
    entries.value(0)->setEnabled(state.browser);
    entries.value(1)->setEnabled(state.writeMail);
    entries.value(2)->setEnabled(state.saveAsFile);
}

QString MailViewPanesWidget::PrintTextGet() const {
    // The body is taken from the text pane, also while the source or the HTML page is in front.
    return CommonModule::PrintTitleMake(headerText()) + bodyText();
}

void MailViewPanesWidget::Print() { CommonModule::PrintDialogShow(window(), PrintTextGet()); }

int MailViewPanesWidget::FindInShownText(const QString& text, int start, int options) {
    // With the HTML page in front the search runs in the text pane behind it; only the source pane
    // is searched in its own right.
    QTextEdit* pane = body_->currentWidget() == source_ ? source_ : text_;
    return FindModule::FindInText(pane, text, start, options);
}

void MailViewPanesWidget::placePanes(const PanePlaces& places) {
    if (!placed_) {
        // The column layout must go, or it would move the panes back at the next resize. This
        // happens once: placed_ is never reset.
        delete layout();
        placed_ = true;
    }
    // The body's rectangle depends on what the stack shows now, so the pane has to be switched
    // before the places are applied.
    const QRect bodyPlace = htmlShown() ? places.html : places.body;
    QRect all = places.header.united(bodyPlace);
    if (!places.attach.isEmpty()) all = all.united(places.attach);
    setGeometry(all);
    // The places share the coordinates of this widget's parent, while the panes need them relative
    // to this widget. With a header at (200, 40) sized 600 x 80 and a body at (200, 120) sized 600
    // x 400, the widget becomes 600 x 480 at (200, 40), and the body goes to (0, 80).
    const QPoint origin = all.topLeft();
    header_->setGeometry(places.header.translated(-origin));
    body_->setGeometry(bodyPlace.translated(-origin));
    if (!places.attach.isEmpty()) parts_->setGeometry(places.attach.translated(-origin));
    // An empty attachment place means a hidden list, even if it has rows.
    parts_->setVisible(!places.attach.isEmpty());
}

bool MailViewPanesWidget::htmlShown() const { return html_ && body_->currentWidget() == html_; }
bool MailViewPanesWidget::hasAttachments() const { return partsModel_->rowCount() > 0; }

// The HTML body has a place of its own and hides the attachment list: the
// window lays the panes out again when the body changes between the two.
void MailViewPanesWidget::bodyShown(QWidget* pane) {
    // Read before the switch, because htmlShown() looks at the stack's current widget. A change
    // between text and source leaves it false both times and asks for no new layout.
    const bool wasHtml = htmlShown();
    body_->setCurrentWidget(pane);
    if (placed_ && wasHtml != htmlShown()) host_.layoutPanes();
}

void MailViewPanesWidget::showTextPane() {
    // Ends a load that may still be running, so the page does not go on working behind the text.
    stopHtml();
    bodyShown(text_);
}

void MailViewPanesWidget::showSourcePane() {
    stopHtml();
    bodyShown(source_);
}

// The browser engine starts with the first HTML mail, not with the window the
// station loads at start-up; where it cannot start, HTML mail stays in the
// text pane.
bool MailViewPanesWidget::htmlReady() {
    if (html_) return true;
    // A refusal is not remembered: html_ stays null and the next HTML mail asks again.
    if (!MailHtmlPage::EngineCanStart()) return false;
    auto* view = new QWebEngineView(this);
    view->setObjectName(QStringLiteral("HtmlText"));
    // The page is a child of the view and is deleted with it.
    page_ = new MailHtmlPage(view);
    view->setPage(page_);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    page_->webLinkFollowed = [this](const QUrl& url) { view_->HtmlLinkFollow(url); };
    page_->pageStopped = [this](MailEasyOutModule::PageCost cost) {
        view_->HtmlPageStopped(cost, kMostProgramBytes);
    };
    // Set before the signal, so that a receiver of htmlPaneMade already finds the pane in the
    // stack and htmlReady() true.
    html_ = view;
    body_->addWidget(html_);
    emit htmlPaneMade(html_);
    return true;
}

void MailViewPanesWidget::showHtmlPane(const QString& htmlFile) {
    if (!htmlReady()) {
        showTextPane();
        return;
    }
    // The part folder comes from the view's current record, which must therefore already be that
    // of the mail whose file is shown.
    page_->showFile(htmlFile, MailEasyOutModule::PartFolderOf(view_->record().MailFile));
    bodyShown(html_);
}

void MailViewPanesWidget::stopHtml() {
    // Does nothing until a first HTML mail has made the page, so the text and source panes can
    // call it at any time.
    if (page_) page_->triggerAction(QWebEnginePage::Stop);
}

void MailViewPanesWidget::clearPanes() {
    header_->clear();
    text_->document()->clear();
    source_->clear();
    // Clearing does not start the browser engine: a page that was never made is skipped. The text
    // pane is in front afterwards, whichever body was shown before.
    if (page_) page_->clear();
    showTextPane();
}

QString MailViewPanesWidget::headerText() const { return header_->toPlainText(); }
QString MailViewPanesWidget::bodyText() const { return MailEasyOutModule::PanePlainText(text_); }
QString MailViewPanesWidget::bodySelection() const { return MailEasyOutModule::SelectedPlainText(text_); }

bool MailViewPanesWidget::shiftPressed() { return BaseModule::KeyPressChk(kShiftKey) != 0; }

void MailViewPanesWidget::setBusy(bool busy) { MailEasyOutModule::BusyCursorSet(busy); }

}  // namespace MailViewing
