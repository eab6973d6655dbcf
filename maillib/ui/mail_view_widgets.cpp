/*
 * Puts an opened mail's texts into Qt panes and its parts into a table view. Body and source text
 * first pass through PaneParagraphs::Lay, which bounds the paragraphs, and once the text is in the
 * document MarkCuts marks the blocks that only continue a cut line; PanePlainText and
 * SelectedPlainText rely on those marks to give the text back without the cuts. Body text may
 * arrive in several pieces, so bodyOpen_ carries the state of the last paragraph from one insert
 * to the next. InstallAttachmentWindows hands the dialogs to the attachment code as callbacks.
 */
#include "maillib/ui/mail_view_widgets.h"

#include "foundation/tables/table.h"
#include "foundation/ui/common_dialogs.h"
#include "foundation/ui/icon_module.h"
#include "foundation/ui/msg_out_module.h"
#include "foundation/ui/table_model.h"
#include "maillib/literal_text.h"
#include "maillib/mime/attachments.h"
#include "maillib/mime/display_files.h"
#include "maillib/mime/mime_texts.h"
#include "maillib/mime/open_with.h"
#include "maillib/ui/pane_paragraphs.h"
#include "platform/event_wait.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenu>
#include <QProcess>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

namespace MailEasyOutModule {

namespace {

QString text(const char16_t* literal) { return LiteralText(literal); }

// The widgets take LF line ends.
QString lines(const QString& text) { return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// A missing pane counts as disabled, and enabling one does nothing.
bool enabledOf(const QTextEdit* edit) { return edit && edit->isEnabled(); }
void enable(QWidget* edit, bool on) {
    if (edit) edit->setEnabled(on);
}
// A caret at the top already stays: moving it would lay out the whole text
// at once, seconds for a long mail.
template <typename Edit>
void caretToStart(Edit* edit) {
    if (!edit) return;
    const QTextCursor caret = edit->textCursor();
    // A selection can have its caret at position 0 too; moving the caret then drops the selection.
    if (caret.position() != 0 || caret.hasSelection()) edit->moveCursor(QTextCursor::Start);
}

// Opens a file with the desktop's default program for its type; when there
// is none, with a program the user names.
void openWithProgram(const QString& path) {
    OpenWithCalls calls;
    calls.desktopOpen = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    calls.askProgram = [] {
        bool ok = false;
        const QString program = QInputDialog::getText(nullptr, text(MimeTexts::kNoAssocTitle),
                                                      text(MimeTexts::kNoAssocPrompt), QLineEdit::Normal, QString(), &ok);
        // Cancelling gives an empty string, the same as confirming an empty entry.
        return ok ? program : QString();
    };
    calls.start = [](const QString& program, const QStringList& arguments) {
        // Started detached, the program keeps running after this one ends.
        return QProcess::startDetached(program, arguments);
    };
    calls.notice = [](const QString& message) { MsgOutModule::MsgOk(message, 1, 0, -1); };
    OpenWith(path, calls);
}

QString saveDialog(const QString& initialFolder, const QString& fileName) {
    return CommonModule::SaveDialogShow(nullptr, initialFolder, fileName);
}

}  // namespace

// Each constructor sets one kind of source pane and leaves the other null; the source methods
// serve both and skip the null one.
MailViewWidgets::MailViewWidgets(QTextEdit* body, QTextEdit* header, QTextEdit* source)
    : body_(body), header_(header), source_(source) {}

MailViewWidgets::MailViewWidgets(QTextEdit* body, QTextEdit* header, QPlainTextEdit* source)
    : body_(body), header_(header), plainSource_(source) {}

bool MailViewWidgets::bodyEnabled() const { return enabledOf(body_); }
void MailViewWidgets::setBodyEnabled(bool on) { enable(body_, on); }
bool MailViewWidgets::headerEnabled() const { return enabledOf(header_); }
void MailViewWidgets::setHeaderEnabled(bool on) { enable(header_, on); }

void MailViewWidgets::setHeaderText(const QString& text) {
    if (header_) header_->setPlainText(lines(text));
}

// bodyOpen_ keeps its old counts here; insertBodyText resets them when it finds the document
// empty.
void MailViewWidgets::clearBody() {
    if (!body_) return;
    // clear() would also reset the palette set for the selection.
    body_->document()->clear();
}

void MailViewWidgets::insertBodyText(const QString& text) {
    if (!body_) return;
    QTextDocument* document = body_->document();
    if (document->isEmpty()) bodyOpen_ = {};
    // The text joins the last paragraph.
    const int first = document->blockCount() - 1;
    // Lay also moves bodyOpen_ on to the end of this text, so the laid text has to go into the
    // document for the two to agree.
    const PaneParagraphs::Laid laid = PaneParagraphs::Lay(text, bodyOpen_, PaneParagraphs::kMailLinesPerParagraph);
    if (document->isEmpty()) {
        // A whole new document is laid out a screenful at a time, and the
        // caret stays at the top: moving it from the end would lay out the
        // whole mail at once.
        QTextCursor caret(document);
        caret.setKeepPositionOnInsert(true);
        body_->setTextCursor(caret);
        document->setPlainText(laid.text);
        // textCursor() returns a copy, so the changed flag takes effect only through
        // setTextCursor. Left on, it would hold the caret in place during later inserts as well.
        caret = body_->textCursor();
        caret.setKeepPositionOnInsert(false);
        body_->setTextCursor(caret);
    } else {
        // The text goes in through a cursor of its own, not the pane's caret, and the edit block
        // makes it one change for the layout.
        QTextCursor end(document);
        end.beginEditBlock();
        end.movePosition(QTextCursor::End);
        end.insertText(laid.text);
        end.endEditBlock();
    }
    // Cut ordinals count from 1 and first is the block the text joined: with three blocks before
    // the insert, first is 2 and cut 1 marks block 3. The blocks exist only after the insert, so
    // marking comes last.
    PaneParagraphs::MarkCuts(document, first, laid.cuts);
}

void MailViewWidgets::insertBodyTextFirst(const QString& text) {
    if (!body_) return;
    // A fresh state, since bodyOpen_ describes the end of the body and this text goes in at its
    // start.
    PaneParagraphs::OpenParagraph open;
    const PaneParagraphs::Laid laid = PaneParagraphs::Lay(text, open, PaneParagraphs::kMailLinesPerParagraph);
    QTextCursor start(body_->document());
    start.insertText(laid.text);
    PaneParagraphs::MarkCuts(body_->document(), 0, laid.cuts);
    caretToStart(body_.data());
}

void MailViewWidgets::setBodyRichText(const QString& text) {
    // Rich text goes in as it is, without Lay, so no block of it is marked as a cut.
    if (body_) body_->setHtml(text);
}

void MailViewWidgets::moveBodyCaretToStart() { caretToStart(body_.data()); }

void MailViewWidgets::setSourceText(const QString& text) {
    if (source_) PaneTextSet(source_, text);
    // One paragraph a line: a plain pane lays out whole paragraphs.
    if (plainSource_) {
        PaneParagraphs::OpenParagraph open;
        // With one line a paragraph each line end starts a new block, yet long lines are still cut
        // at 8192 characters: a first line of 20000 becomes three blocks, with cuts 1 and 2.
        const PaneParagraphs::Laid laid = PaneParagraphs::Lay(text, open, 1);
        plainSource_->setPlainText(laid.text);
        PaneParagraphs::MarkCuts(plainSource_->document(), 0, laid.cuts);
    }
}

void MailViewWidgets::setSourceEnabled(bool on) {
    enable(source_, on);
    enable(plainSource_, on);
}

void MailViewWidgets::moveSourceCaretToStart() {
    caretToStart(source_.data());
    caretToStart(plainSource_.data());
}

void MailViewWidgets::partDone() { EventWait::pumpOnce(); }

void MailViewWidgets::showError(const QString& description) { MsgOutModule::MsgOk(description, 1, 0, -1); }

MailPartList::MailPartList(QWidget* parent) : QTableView(parent) {
    setObjectName(QStringLiteral("TmpListView"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    // The list's pane is a few lines high: a part is one line of text, never
    // a second line cut away by the row's height.
    setWordWrap(false);
    // Without this the header's own minimum could keep the rows taller than the height set next.
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    hide();
}

// Call this once per list: each call adds its connections again, and a second would run open twice
// for a double click. The table and the menu are held as bare pointers and used by later signals,
// so both must outlive the list.
void MailPartList::showParts(Table* parts, std::function<void(int row)> open, QMenu* menu) {
    parts_ = parts;
    open_ = std::move(open);
    model_ = new TableModel(parts, this);
    setModel(model_);
    // Each mail's parts get columns as wide as their names, measured once
    // the rows of a mail are in.
    const auto fitColumns = [this] {
        // Rows arriving one by one each send a signal; the flag folds them into a single resize
        // when the event loop runs again. Five inserted parts are measured once, not five times.
        if (fitPending_) return;
        fitPending_ = true;
        QTimer::singleShot(0, this, [this] {
            fitPending_ = false;
            resizeColumnsToContents();
        });
    };
    connect(model_, &QAbstractItemModel::modelReset, this, fitColumns);
    connect(model_, &QAbstractItemModel::rowsInserted, this, fitColumns);
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Every row is written, not just the changed ones, so deselected rows are cleared too.
        // Table rows count from 1 and view rows from 0: table row 1 is view row 0.
        for (int row = 1; row <= parts_->rowCount(); ++row)
            parts_->setSelected(row, selectionModel()->isRowSelected(row - 1, {}));
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && open_) open_(index.row() + 1);
    });
    setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this point in its viewport's coordinates, hence the mapping through
    // viewport().
    connect(this, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(viewport()->mapToGlobal(at)); });
}

QTextEdit* ReadOnlyPane(QWidget* parent, const char* name) {
    auto* pane = new QTextEdit(parent);
    pane->setObjectName(QLatin1String(name));
    pane->setReadOnly(true);
    pane->setAcceptRichText(false);
    pane->setLineWrapMode(QTextEdit::WidgetWidth);
    // This follows setReadOnly, which sets interaction flags itself and would otherwise drop
    // selecting by keyboard.
    pane->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return pane;
}

QPlainTextEdit* SourcePane(QWidget* parent, const char* name) {
    auto* pane = new QPlainTextEdit(parent);
    pane->setObjectName(QLatin1String(name));
    pane->setReadOnly(true);
    pane->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    pane->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return pane;
}

// Replaces the whole text, so it starts from a fresh state and marks from block 0. A hundred lines
// of 40 characters become two paragraphs, of 64 and 36 lines.
void PaneTextSet(QTextEdit* pane, const QString& text) {
    PaneParagraphs::OpenParagraph open;
    const PaneParagraphs::Laid laid = PaneParagraphs::Lay(text, open, PaneParagraphs::kMailLinesPerParagraph);
    pane->setPlainText(laid.text);
    PaneParagraphs::MarkCuts(pane->document(), 0, laid.cuts);
}

QString PanePlainText(const QTextEdit* pane) { return PaneParagraphs::PlainText(pane->document()); }

QString SelectedPlainText(const QTextEdit* pane) { return PaneParagraphs::SelectedText(pane->textCursor()); }

// Qt keeps override cursors on a stack, so each call with true needs its own call with false, on
// error paths too.
void BusyCursorSet(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// The callbacks are free functions and lambdas without captures, so they depend on no window
// staying open.
void InstallAttachmentWindows() {
    AttachmentUi ui;
    ui.saveDialog = saveDialog;
    ui.openFile = openWithProgram;
    ui.notice = [](const QString& message) { MsgOutModule::MsgOk(message, 1, 0, -1); };
    ui.busyCursor = BusyCursorSet;
    InstallAttachmentUi(ui);
    InstallPartIconSetter(IconModule::FileIconSet);
}

}  // namespace MailEasyOutModule
