/*
 * Shows one ViewForm and sends the user's choices back to it. The form's signals drive the window:
 * changed leads to refresh, which copies the form's state into the widgets, and htmlLoad leads to
 * showHtml, which loads a page and then refreshes too. The web view is made only when the first
 * HTML page is asked for, so html_ and page_ may be null. Closing saves the window's place and
 * unloads the form.
 */
#include "popup/ui/view_form_window.h"

#include "foundation/ui/common_dialogs.h"
#include "foundation/ui/form_place.h"
#include "foundation/ui/icon_module.h"
#include "foundation/ui/node_list_view.h"
#include "maillib/html/mail_view_links.h"
#include "maillib/mime/work_paths.h"
#include "maillib/ui/mail_view_widgets.h"
#include "maillib/ui/mail_web_page.h"
#include "maillib/ui/web/mail_html_pane.h"
#include "maillib/ui/web/page_watch.h"
#include "popup/quick/quick_texts.h"
#include "popup/quick/view_form.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMenuBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

// The column of the parts list whose text is handed to FileIconSet to give each row its icon.
constexpr int kPartFileColumn = 1;

// One private profile for the quick view's pages, made with the first.
QWebEngineProfile* sharedProfile() {
    static QWebEngineProfile* profile = MailWebPage::PrivateProfile(qApp);
    return profile;
}

}  // namespace

ViewFormWindow::ViewFormWindow(ViewForm& form, const QRect& opener, QWidget* parent)
    : QMainWindow(parent), form_(form) {
    // The window frees itself on closing; the program's main function creates it with new and
    // keeps no pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QuickTexts::kSection);
    setWindowTitle(QuickTexts::kCaption);
    auto* area = new QWidget(this);
    layout_ = new QVBoxLayout(area);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    header_ = MailEasyOutModule::ReadOnlyPane(area, "HeaderText");
    text_ = MailEasyOutModule::ReadOnlyPane(area, "ViewText");
    parts_ = new NodeListView(form_.TmpListView, area);
    parts_->setObjectName(QStringLiteral("TmpListView"));
    // Both panes show three lines.
    const int threeLines = qCeil(QFontMetricsF(header_->font()).lineSpacing() * 3) + 2 * header_->frameWidth() + 8;
    // With a line spacing of 15.2 and a frame width of 1 the height is ceil(45.6) + 2 + 8 = 56
    // pixels. The mail text between the two fixed panes takes the remaining height through its
    // stretch of 1.
    header_->setFixedHeight(threeLines);
    parts_->setFixedHeight(threeLines);
    layout_->addWidget(header_);
    layout_->addWidget(text_, 1);
    layout_->addWidget(parts_);
    setCentralWidget(area);
    buildMenus();
    text_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(text_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        mailMenuPrepare();
        mailMenu_->popup(text_->mapToGlobal(at));
    });
    connect(parts_, &NodeListView::menuRequested, this, [this](const QPoint& at) { partsMenu_->popup(at); });
    connect(parts_, &QAbstractItemView::doubleClicked, this, [this] { form_.PartsExec(selectedParts(), 1); });
    connect(&form_, &ViewForm::changed, this, &ViewFormWindow::refresh);
    connect(&form_, &ViewForm::htmlLoad, this, &ViewFormWindow::showHtml);
    connect(&form_, &ViewForm::shownAsked, this, [this] {
        // Clears only the minimised bit, so a window that was maximised before comes back
        // maximised.
        if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
        if (form_.Shown && !isVisible()) show();
        raise();
    });
    connect(&form_, &ViewForm::closeRequested, this, [this] {
        closing_ = true;
        close();
    });
    // The default size has to come before the place is loaded, as a later resize would override a
    // loaded size.
    resize(520, 420);
    BaseModule::FormPlaceLoadBeside(this, 1, 0, opener);
    CommonModule::FontSettingLoad(this, text_);
}

ViewFormWindow::~ViewFormWindow() = default;

void ViewFormWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QuickTexts::kMenuFile);
    connect(file->addAction(QuickTexts::kMenuPrint), &QAction::triggered, this, [this] { form_.Print(); });
    file->addSeparator();
    connect(file->addAction(QuickTexts::kMenuFont), &QAction::triggered, this, [this] { CommonModule::FontDialogShow(this, text_); });
    file->addSeparator();
    connect(file->addAction(QuickTexts::kMenuEnd), &QAction::triggered, this, &QWidget::close);

    mailMenu_ = menuBar()->addMenu(QuickTexts::kMenuMail);
    mailMenu_->setObjectName(QStringLiteral("M_S"));
    // An entry's position is the number PopUpOut receives, for example 2 for the reply, so
    // reordering the texts changes what the entries do.
    static const QString out[4] = {QStringLiteral("ﾒｰﾙ表示(&A)"), QStringLiteral("ﾒｰﾙ新規(&N)"),
                                   QStringLiteral("ﾒｰﾙ返信(&R)"), QStringLiteral("ﾒｰﾙ転送(&F)")};
    for (int i = 0; i < 4; ++i)
        connect(mailMenu_->addAction(out[i]), &QAction::triggered, this, [this, i] { form_.PopUpOut(i); });
    mailMenu_->addSeparator();
    joinEntry_ = mailMenu_->addAction(QuickTexts::kMenuJoin);
    connect(joinEntry_, &QAction::triggered, this, [this] { form_.Join(); });
    connect(mailMenu_->addAction(QuickTexts::kMenuMailer), &QAction::triggered, this, [this] { form_.Mailer(); });
    mailMenu_->addSeparator();
    browserEntry_ = mailMenu_->addAction(QuickTexts::kMenuBrowser);
    // The selection is read at the click, so the form gets the text selected at that moment.
    connect(browserEntry_, &QAction::triggered, this,
            [this] { form_.BrowserStart(MailEasyOutModule::SelectedPlainText(text_)); });
    writeEntry_ = mailMenu_->addAction(QuickTexts::kMenuWrite);
    connect(writeEntry_, &QAction::triggered, this,
            [this] { form_.WriteMail(MailEasyOutModule::SelectedPlainText(text_)); });
    // Covers opening from the menu bar, where the context menu's handler does not run.
    connect(mailMenu_, &QMenu::aboutToShow, this, &ViewFormWindow::mailMenuPrepare);

    // This action sits directly on the menu bar without a submenu; refresh sets its caption and
    // hides it for mails without an HTML form.
    htmlEntry_ = menuBar()->addAction(QuickTexts::kHtmlEntry);
    htmlEntry_->setObjectName(QStringLiteral("HTMLChg"));
    connect(htmlEntry_, &QAction::triggered, this, [this] { form_.HtmlSwitch(); });

    partsMenu_ = new QMenu(QuickTexts::kMenuParts, this);
    connect(partsMenu_->addAction(QuickTexts::kMenuSave), &QAction::triggered, this, [this] { form_.PartsExec(selectedParts(), 0); });
    connect(partsMenu_->addAction(QuickTexts::kMenuRun), &QAction::triggered, this, [this] { form_.PartsExec(selectedParts(), 1); });
}

void ViewFormWindow::mailMenuPrepare() {
    const QString selection = MailEasyOutModule::SelectedPlainText(text_);
    joinEntry_->setEnabled(form_.joinEnabled());
    browserEntry_->setEnabled(ViewForm::BrowserEnabled(selection));
    writeEntry_->setEnabled(ViewForm::WriteEnabled(selection));
}

// Collects the selected rows in ascending order, counted from 1: with the second and third rows
// selected it returns {2, 3}, and with none an empty vector.
std::vector<int> ViewFormWindow::selectedParts() const {
    std::vector<int> rows;
    for (int row = 1; row <= form_.TmpListView.rowCount(); ++row)
        if (form_.TmpListView.isSelected(row)) rows.push_back(row);
    return rows;
}

// Brings the widgets in line with the form and may run at any change. The panes are refilled only
// for another mail or a changed body; otherwise the reader's selection and scroll position would
// be lost at each signal.
void ViewFormWindow::refresh() {
    setWindowTitle(form_.Caption);
    htmlEntry_->setVisible(form_.HtmlExists);
    htmlEntry_->setText(form_.HtmlCaption);
    // The body's line ends are reduced to "\n" for the comparison, so "a\r\nb" matches a pane
    // holding "a\nb" and does not cause a refill.
    if (shownMsid_ != form_.ViewMsid ||
        MailEasyOutModule::PanePlainText(text_) != QString(form_.BodyText).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))) {
        shownMsid_ = form_.ViewMsid;
        header_->setPlainText(form_.HeaderText);
        MailEasyOutModule::PaneTextSet(text_, form_.BodyText);
        text_->moveCursor(QTextCursor::Start);
        for (int row = 1; row <= form_.TmpListView.rowCount(); ++row)
            IconModule::FileIconSet(form_.TmpListView, row, form_.TmpListView.cell(row, kPartFileColumn));
    }
    parts_->setVisible(form_.HasParts);
    // HTML appears only when the form wants it, the view exists and the page has content. Failing
    // one of these, the text pane stays visible, so the window is not left blank while a page is
    // missing.
    const bool html = form_.HtmlShown && html_ && page_ && !page_->shownPage().isEmpty();
    text_->setVisible(!html);
    parts_->setVisible(form_.HasParts && !html);
    if (html_) html_->setVisible(html);
    // HtmlRequested keeps a page that is still awaited from being cleared by a refresh arriving in
    // between.
    if (!form_.HtmlShown && page_ && !form_.HtmlRequested) page_->clear();
    if (form_.Shown && !isVisible()) show();
    if (!form_.Shown && isVisible()) hide();
}

// Makes the web view on first use and returns true at once afterwards. When the engine cannot
// start, html_ stays null, so a later request tries again.
bool ViewFormWindow::htmlReady() {
    if (html_) return true;
    if (!MailViewing::MailHtmlPage::EngineCanStart()) return false;
    html_ = new QWebEngineView(centralWidget());
    html_->setObjectName(QStringLiteral("HTMLOut"));
    page_ = new MailViewing::MailHtmlPage(sharedProfile(), html_);
    html_->setPage(page_);
    html_->setContextMenuPolicy(Qt::NoContextMenu);
    // The viewer's rule: a web link opens in the browser, nothing else.
    page_->webLinkFollowed = [](const QUrl& url) {
        if (MailViewLinks::IsWebLink(url)) QDesktopServices::openUrl(url);
    };
    page_->pageStopped = [this](MailEasyOutModule::PageCost cost) {
        form_.HtmlStopped(cost, MailViewing::kMostProgramBytes);
    };
    // Index 2 puts the view after the header (0) and the text (1), moving the parts list to 3.
    layout_->insertWidget(2, html_, 1);
    return true;
}

// A missing file or an engine that cannot start leaves the window as it is, with the text showing.
// The closing refresh is needed because the pane is made visible there.
void ViewFormWindow::showHtml(const QString& file) {
    if (!QFileInfo(file).isFile() || !htmlReady()) return;
    page_->showFile(file, MailEasyOutModule::PartFolderOf(form_.ViewMsid));
    refresh();
}

// The menu's end entry and the form's closeRequested both arrive here, so each way the place is
// saved before the form is unloaded.
void ViewFormWindow::closeEvent(QCloseEvent* event) {
    BaseModule::FormPlaceSave(this);
    event->accept();
    form_.unload();
}
