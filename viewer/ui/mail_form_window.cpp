/*
 * Puts one received mail on screen: it builds the panes, toolbar and menus and hands most actions
 * to form_, which works on the window through the port methods it was given. startCom() begins the
 * work. TextSizeChg() places the panes and has to follow a change of view, of the header pane or
 * of the drag bar. The mail windows share main_ and its state, including whether they are tiled.
 * unloaded() does its work once, from closeEvent() or the destructor, and the last window to go
 * saves the search history and its place.
 */
#include "viewer/ui/mail_form_window.h"

#include "companion/composer_builds.h"
#include "companion/ui/tile_child_forms.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/ui/base_events.h"
#include "foundation/ui/common_dialogs.h"
#include "foundation/ui/find_module.h"
#include "foundation/ui/form_place.h"
#include "foundation/ui/msg_out_module.h"
#include "foundation/ui/station_pictures.h"
#include "foundation/ui/table_model.h"
#include "foundation/ui/text_print.h"
#include "foundation/ui/windows_in_front.h"
#include "maillib/ui/mail_web_page.h"
#include "maillib/ui/web/mail_html_pane.h"
#include "maillib/ui/web/page_watch.h"
#include "viewer/shell/hyouji_main_form.h"
#include "viewer/shell/viewer_texts.h"
#include "viewer/window/mail_form_texts.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontMetricsF>
#include <QFrame>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QWebEngineView>

using namespace MailFormTexts;

namespace {

constexpr int kShiftKey = 16;
// The find box's placeholder: 2000 twips.
constexpr int kFindComboWidth = 2000 / BaseModule::kTwipsPerPixel;

// A button without a picture shows its tip's first part as text.
QString shortText(const QString& tip) { return tip.section(u'／', 0, 0); }

}  // namespace

MailFormWindow::MailFormWindow(HyoujiMainForm& main, QWidget* startWindow)
    : main_(main), startWindow_(startWindow) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(ViewerTexts::kWindowSection);
    setWindowTitle(kOpeningCaption);
    setProperty("kivoTag", kWindowTag);
    // The form comes before the panes because buildPanes() hands its parts() to the attachment
    // list.
    form_ = std::make_unique<MailForm>(*this, main_.state(), [this](const QString& line) { main_.sendToMain(line); });
    buildPanes();
    buildToolbar();
    buildMenus();
    units_ = MailFormLayout::SepaInit(QSizeF(QFontMetricsF(text_->font()).horizontalAdvance(QLatin1Char('W')),
                                             QFontMetricsF(text_->font()).height()));
    units_.attachRowHeight = partsView_->verticalHeader()->defaultSectionSize();
    // The height the list needs besides its rows. A header of 24, a scroll bar of 16 and a frame
    // of 1 would give 24 + 16 + 2 = 42 pixels.
    units_.attachChrome = partsView_->horizontalHeader()->sizeHint().height() +
                          partsView_->horizontalScrollBar()->sizeHint().height() + 2 * partsView_->frameWidth();
    if (startWindow_) CommonModule::FontSettingLoad(startWindow_, text_);
    resize(720, 560);
    // The count is read before windowLoaded() reports this window, so it covers only the windows
    // already open.
    BaseModule::FormPlaceLoadBeside(this, 1, main_.MailWindowCount());
    // Move and resize events wait until the window is shown, so the first place is recorded by
    // hand.
    FormPosSave();
    main_.windowLoaded(this);
    FindModule::FindHistoryLoad(findCombo_, SettingsStore::GetSetting(ViewerTexts::kApp, ViewerTexts::kWindowSection,
                                                                      ViewerTexts::kKeyFindHistory, QString()));
}

// Covers a window deleted without a close event. After a normal close the flag in unloaded() makes
// this call do nothing.
MailFormWindow::~MailFormWindow() { unloaded(); }

// The panes are plain children of area_ without a Qt layout, so each one stays where TextSizeChg()
// puts it. A pane added here needs its geometry set there as well.
void MailFormWindow::buildPanes() {
    area_ = new QWidget(this);
    area_->setObjectName(QStringLiteral("MailArea"));
    setCentralWidget(area_);
    source_ = MailEasyOutModule::SourcePane(area_, "HeaderText");
    splitter_ = new QFrame(area_);
    splitter_->setObjectName(QStringLiteral("HV_SepaL"));
    splitter_->setFrameShape(QFrame::HLine);
    splitter_->setCursor(Qt::SizeVerCursor);
    // The splitter is a bare frame without mouse handling of its own; eventFilter() turns its
    // mouse events into the drag.
    splitter_->installEventFilter(this);
    splitter_->hide();
    dragBar_ = new QFrame(area_);
    dragBar_->setObjectName(QStringLiteral("HV_SepaP"));
    dragBar_->setFrameShape(QFrame::Box);
    dragBar_->hide();
    summary_ = MailEasyOutModule::ReadOnlyPane(area_, "MailHeadText");
    text_ = MailEasyOutModule::ReadOnlyPane(area_, "MailTextBox");
    boxes_ = std::make_unique<MailEasyOutModule::MailViewWidgets>(text_, summary_, source_);

    partsView_ = new MailEasyOutModule::MailPartList(area_);
    partsMenu_ = new QMenu(QStringLiteral("M_T"), this);
    partsMenu_->addAction(kMenuAttachSave, this, [this] { form_->M_T_Save(0); });
    partsMenu_->addAction(kMenuAttachOpen, this, [this] { form_->M_T_Save(1); });
    partsView_->showParts(&form_->parts(), [this](int row) { form_->AttachmentOpen(row); }, partsMenu_);
}

void MailFormWindow::buildToolbar() {
    auto* bar = addToolBar(QStringLiteral("Toolbar1"));
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setMovable(false);
    bar->setIconSize(QSize(16, 16));
    // Separators and the find box never enter tools_, so buttonPressedSet() and buttonEnabledSet()
    // reach only real buttons. The find button is run by the window itself; the other buttons pass
    // their key to the form.
    for (const ToolEntry& entry : kTools) {
        const QString key = QString::fromUtf16(entry.key);
        const QString tip = QString::fromUtf16(entry.tip);
        if (entry.style == ToolStyle::Separator) {
            bar->addSeparator();
            continue;
        }
        if (entry.style == ToolStyle::Placeholder) {
            findCombo_ = new QComboBox(bar);
            findCombo_->setObjectName(QStringLiteral("FindCombo"));
            findCombo_->setEditable(true);
            findCombo_->setToolTip(tip);
            findCombo_->setFixedWidth(kFindComboWidth);
            findCombo_->clear();
            bar->addWidget(findCombo_);
            continue;
        }
        const QIcon icon = StationPictures::Picture(SharedTreeImageList(), key);
        QAction* action = bar->addAction(icon, icon.isNull() ? shortText(tip) : QString());
        action->setObjectName(key);
        action->setToolTip(tip);
        action->setCheckable(entry.style == ToolStyle::Check || entry.style == ToolStyle::Group);
        action->setEnabled(entry.enabled);
        tools_.insert(key, action);
        if (key == kKeyFind)
            connect(action, &QAction::triggered, this, &MailFormWindow::FindStart);
        else
            connect(action, &QAction::triggered, this, [this, key] { form_->ToolbarClick(key); });
    }
}

void MailFormWindow::buildMenus() {
    fileMenu_ = menuBar()->addMenu(kMenuFile);
    fileMenu_->setObjectName(QStringLiteral("M_F"));
    fileMenu_->addAction(kMenuReply, this, [this] { form_->M_F_Send(0); });
    fileMenu_->addAction(kMenuForward, this, [this] { form_->M_F_Send(1); });
    speakAction_ = fileMenu_->addAction(kMenuSpeak, this, [this] { form_->M_F_Speak(); });
    fileMenu_->addSeparator();
    chgAction_ = fileMenu_->addAction(kShowHtml, this, [this] { form_->M_F_Chg(); });
    fileMenu_->addAction(kMenuReRead, this, [this] { form_->Open(); });
    fileMenu_->addAction(kMenuMakeHtml, this, [this] { form_->M_H_Html(); });
    fileMenu_->addSeparator();
    browserAction_ = fileMenu_->addAction(kMenuBrowser, this, [this] { form_->BrowserOpen(); });
    writeMailAction_ = fileMenu_->addAction(kMenuWriteMail, this, [this] { form_->MailWrite(); });
    saveFileAction_ = fileMenu_->addAction(kMenuSaveFile, this, [this] { form_->SaveText(); });
    fileMenu_->addAction(kMenuPrint, this, [this] { form_->Print(); });
    fileMenu_->addSeparator();
    fileMenu_->addAction(kMenuEnd, this, &QWidget::close);
    fileMenu_->addAction(kMenuEndAll, this, &MailFormWindow::CloseAll);
    connect(fileMenu_, &QMenu::aboutToShow, this, &MailFormWindow::fileMenuAboutToShow);

    QMenu* settings = menuBar()->addMenu(kMenuSettings);
    settings->addAction(kMenuFont, this, &MailFormWindow::fontChoose);

    QMenu* window = menuBar()->addMenu(kMenuWindow);
    headerPaneAction_ = window->addAction(kMenuHeaderPane, this, [this] { form_->M_W_H(); });
    headerPaneAction_->setCheckable(true);
    window->addAction(kMenuTile, this, &MailFormWindow::Tile);
    window->addAction(ComposerBuilds::VersionCaption());

    // A right click on the text opens the File menu itself. popup() emits aboutToShow as the menu
    // bar does, so the entries are enabled correctly on both ways. The position comes in viewport
    // coordinates, hence the mapping through the viewport.
    text_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(text_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { fileMenu_->popup(text_->viewport()->mapToGlobal(at)); });
}

// The form is asked afresh at each opening, so it need not report every change that affects an
// entry.
void MailFormWindow::fileMenuAboutToShow() {
    const MailForm::FileMenuState state = form_->FileMenuGet();
    speakAction_->setEnabled(state.speak);
    browserAction_->setEnabled(state.browser);
    writeMailAction_->setEnabled(state.writeMail);
    saveFileAction_->setEnabled(state.saveAsFile);
    chgAction_->setEnabled(state.viewSwitch);
}

void MailFormWindow::startCom(const QString& mailLine) {
    show();
    // The line is handed over first because Open() takes no argument; the menu's re-read entry
    // calls the same Open() again later.
    form_->setStartText(mailLine);
    form_->Open();
}

// Closes at once: the close event, and with it unloaded(), has run when this returns. unloadSelf()
// is the form for callers that must finish first.
void MailFormWindow::unload() {
    hide();
    close();
}

void MailFormWindow::unloadSelf() {
    hide();
    // The close waits for the next turn of the event loop, so the calling code can return before
    // the window unloads. With this as the receiver, the timer is dropped if the window goes
    // earlier.
    QTimer::singleShot(0, this, &QWidget::close);
}

void MailFormWindow::unloaded() {
    if (unloaded_) return;
    unloaded_ = true;
    form_->Unloading();
    if (page_) page_->triggerAction(QWebEnginePage::Stop);
    main_.windowUnloaded(this);
    // Asked after windowUnloaded(), so 0 means that this was the last window. With three open, the
    // first two closings find 2 and 1 and save nothing; the third finds 0 and saves.
    if (main_.MailWindowCount() == 0) {
        SettingsStore::SaveSetting(ViewerTexts::kApp, ViewerTexts::kWindowSection, ViewerTexts::kKeyFindHistory,
                                   FindModule::FindHistoryJoin(findCombo_, QStringLiteral(";")));
        BaseModule::FormPlaceSave(this);
    }
}

void MailFormWindow::closeEvent(QCloseEvent* event) {
    unloaded();
    event->accept();
    // Closed while its page is being made (a "Q" taken between its lines):
    // the window goes when that work is over, not from under it.
    if (form_->working()) {
        // Qt looks at this attribute after the close event returns, so clearing it here still
        // prevents the deletion. workEnded() then takes over the task.
        setAttribute(Qt::WA_DeleteOnClose, false);
        deleteWhenWorkEnds_ = true;
    }
}

void MailFormWindow::workEnded() {
    // The window owns form_, so an immediate delete could destroy the form while its code is still
    // on the call stack; deleteLater() waits for the event loop. If no close came during the work,
    // nothing happens.
    if (deleteWhenWorkEnds_) deleteLater();
}

void MailFormWindow::setCaption(const QString& text) { setWindowTitle(text); }

void MailFormWindow::setBusy(bool busy) { MailEasyOutModule::BusyCursorSet(busy); }

void MailFormWindow::toFront() { WindowsInFront::Bring(this); }

void MailFormWindow::notice(const QString& text) { MsgOutModule::MsgOk(text, 3, 0, -1); }

void MailFormWindow::showTextView() {
    // Set before TextSizeChg(), which reads it to decide whether the attachment list is visible.
    htmlShown_ = false;
    if (html_) html_->hide();
    text_->show();
    TextSizeChg();
}

// The browser engine starts with the first HTML page, not with the window.
bool MailFormWindow::htmlReady() {
    if (html_) return true;
    // Nothing is kept on a refusal, so the next HTML page asks again.
    if (!MailViewing::MailHtmlPage::EngineCanStart()) return false;
    html_ = new QWebEngineView(area_);
    html_->setObjectName(QStringLiteral("WebBrowser1"));
    page_ = new MailViewing::MailHtmlPage(MailWebPage::SharedPrivateProfile(), html_);
    html_->setPage(page_);
    html_->setContextMenuPolicy(Qt::NoContextMenu);
    page_->webLinkFollowed = [this](const QUrl& url) { form_->HtmlLinkFollow(url); };
    page_->pageStopped = [this](MailEasyOutModule::PageCost cost) {
        form_->HtmlPageStopped(cost, MailViewing::kMostProgramBytes);
    };
    return true;
}

void MailFormWindow::showHtmlView(const QString& htmlFile, const QString& partFolder) {
    // Without the engine the window stays as it is, with the current view still showing.
    if (!htmlReady()) return;
    page_->showFile(htmlFile, partFolder);
    htmlShown_ = true;
    html_->show();
    text_->hide();
    TextSizeChg();
}

void MailFormWindow::setChgCaption(const QString& caption) { chgAction_->setText(caption); }

// setChecked() emits toggled but not triggered, and the menu entry and buttons are connected to
// triggered, so showing the state here does not call the form again. The panes are not moved here;
// that takes a TextSizeChg().
void MailFormWindow::headerPaneSet(bool shown) {
    headerPaneShown_ = shown;
    headerPaneAction_->setChecked(shown);
    splitter_->setVisible(shown);
    buttonPressedSet(kKeySource, shown);
}

void MailFormWindow::buttonPressedSet(const QString& key, bool pressed) {
    if (QAction* action = tools_.value(key)) action->setChecked(pressed);
}

void MailFormWindow::buttonEnabledSet(const QString& key, bool enabled) {
    if (QAction* action = tools_.value(key)) action->setEnabled(enabled);
}

void MailFormWindow::TextSizeChg() {
    // The flag turns away a nested call that showing or moving a pane might cause.
    if (isMinimized() || layoutBusy_) return;
    layoutBusy_ = true;
    MailFormLayout::Input input;
    input.area = area_->rect();
    input.headerPaneShown = headerPaneShown_;
    // The first layout counts only once the header pane is shown. If the mail opens without it,
    // firstLayout_ stays true through those layouts and is used up when the pane first appears.
    input.firstLayout = firstLayout_ && headerPaneShown_;
    input.dragBarTop = dragBarTop_;
    input.hasAttachments = form_->parts().rowCount() > 0;
    input.attachRows = form_->parts().rowCount();
    if (input.firstLayout) firstLayout_ = false;
    const MailFormLayout::Places places = MailFormLayout::TextSizeChg(units_, input);
    dragBar_->hide();
    source_->setVisible(headerPaneShown_);
    if (headerPaneShown_) {
        // The layout's answer replaces the wanted position, so the next pass starts from where the
        // splitter really lies.
        dragBarTop_ = places.splitterTop;
        source_->setGeometry(places.source);
        splitter_->setGeometry(places.splitter);
    }
    summary_->setGeometry(places.summary);
    text_->setGeometry(places.text);
    if (html_) html_->setGeometry(places.html);
    // The list shows only beside the text view, and only with at least one attachment. Its place
    // is set under an HTML page too.
    partsView_->setVisible(input.hasAttachments && !htmlShown_);
    if (input.hasAttachments) partsView_->setGeometry(places.attach);
    layoutBusy_ = false;
}

bool MailFormWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != splitter_) return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The bar is laid over the splitter and is the only thing that moves during the drag; the
        // panes follow once, on release. Half the splitter's height is used, but at least 1: a
        // height of 6 gives 3, a height of 1 would give 0 and is raised to 1.
        dragBar_->setGeometry(splitter_->x(), splitter_->y(), splitter_->width() - int(units_.unitX / 2),
                              std::max(1, splitter_->height() / 2));
        dragBar_->show();
        dragBar_->raise();
        dragging_ = true;
        return true;
    case QEvent::MouseMove:
        if (dragging_) {
            // The mouse position is relative to the splitter, which stays put, so adding its y
            // gives a position in area_. With the splitter at 200, a mouse at 35 gives 235 and one
            // at -20 gives 180.
            const int p = splitter_->y() + int(static_cast<QMouseEvent*>(event)->position().y());
            dragBar_->move(dragBar_->x(), MailFormLayout::DragBarTop(units_, p, area_->height()));
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (dragging_) {
            // Read from the bar first, since TextSizeChg() takes dragBarTop_ as input and then
            // hides the bar.
            dragBarTop_ = dragBar_->y();
            TextSizeChg();
            dragging_ = false;
        }
        return true;
    default: return QMainWindow::eventFilter(watched, event);
    }
}

void MailFormWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    TextSizeChg();
    FormPosSave();
}

void MailFormWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    FormPosSave();
}

void MailFormWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // ActivationChange comes on gaining and on losing activation; the second test keeps only the
    // gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) TextSizeChg();
}

// This is the summary pane's text, not that of the source pane which the header button shows.
QString MailFormWindow::headerText() const { return summary_->toPlainText(); }
QString MailFormWindow::bodyText() const { return MailEasyOutModule::PanePlainText(text_); }
QString MailFormWindow::bodySelection() const { return MailEasyOutModule::SelectedPlainText(text_); }

bool MailFormWindow::shiftPressed() { return BaseModule::KeyPressChk(kShiftKey) != 0; }

QString MailFormWindow::saveDialog(const QString& folder, const QString& fileName) {
    return CommonModule::SaveDialogShow(this, folder, fileName);
}

void MailFormWindow::openInBrowser(const QUrl& url) { QDesktopServices::openUrl(url); }

bool MailFormWindow::PrintTo(QPrinter& printer) {
    const QString text = CommonModule::PrintTitleMake(printer, headerText()) + bodyText();
    return CommonModule::TextPrintTold(printer, text, 0, 0, 1);
}

// PrintTo() reads the summary and text panes itself instead of these arguments, so the plain text
// is printed even while the HTML view is showing.
void MailFormWindow::printText(const QString&, const QString&) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // A printout may also go to a PDF file.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    // PrintTo() hands over the whole text, so the dialog offers neither a selection nor a page
    // range.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted) return;
    PrintTo(printer);
}

void MailFormWindow::FindStart() {
    const QString text = findCombo_->currentText();
    // processEvents() below can deliver another click before the search has ended; the flag sends
    // such a call straight back.
    if (finding_) return;
    if (text.isEmpty()) {
        // A click on a checkable button has already pressed it, so with nothing to find it must be
        // released again.
        buttonPressedSet(kKeyFind, false);
        return;
    }
    finding_ = true;
    FindModule::FindHistoryAdd(findCombo_, text);
    QAction* button = tools_.value(kKeyFind);
    button->setIcon(StationPictures::Picture(SharedTreeImageList(), kKeyFindStop));
    button->setToolTip(kTipFindStop);
    button->setChecked(true);
    // Lets the changed button be painted before the search occupies the thread.
    QApplication::processEvents();
    // The result is kept as the start for the next search. Anything below 1 becomes 1, so 0 starts
    // at 1 while 57 is passed on as 57.
    findPosition_ = FindModule::FindInText(text_, text, findPosition_ < 1 ? 1 : findPosition_, 1);
    button->setIcon(StationPictures::Picture(SharedTreeImageList(), kKeyFind));
    button->setToolTip(kTipFind);
    button->setChecked(false);
    finding_ = false;
}

void MailFormWindow::FormPosSave() {
    // Only a normal, untiled place is kept. A maximized, minimized or tiled geometry would
    // overwrite the one FormPosRestore() returns to.
    if (windowState() != Qt::WindowNoState || main_.state().WindowsTiled) return;
    savedPlace_ = geometry();
}

void MailFormWindow::FormPosRestore() {
    if (savedPlace_.isValid()) setGeometry(savedPlace_);
}

void MailFormWindow::Tile() {
    ViewerState& state = main_.state();
    if (state.WindowsTiled) {
        // Cleared before the restore, so that the move and resize events it causes are recorded
        // again.
        state.WindowsTiled = false;
        FormPosRestore();
        return;
    }
    // Set before the windows are moved; otherwise their move events would store the tiled places
    // as the ones to restore.
    state.WindowsTiled = true;
    QList<QWidget*> windows;
    for (MailFormPort* port : main_.windows())
        if (auto* w = dynamic_cast<QWidget*>(port)) windows.append(w);
    TileChildForms(kWindowTag, windows, this);
}

void MailFormWindow::CloseAll() {
    hide();
    // windows() returns its own vector, so the loop is not disturbed when unloading windows leave
    // the viewer's list. This window is skipped and closes last, after the loop that runs in it,
    // so its place and search history are the ones saved.
    const std::vector<MailFormPort*> open = main_.windows();
    for (MailFormPort* port : open)
        if (port != this) port->unload();
    close();
}

void MailFormWindow::fontChoose() {
    // The font is loaded and chosen through the start window, as in the constructor; without one
    // the menu entry does nothing.
    if (startWindow_) CommonModule::FontDialogShow(startWindow_, text_);
}
