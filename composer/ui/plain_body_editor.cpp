/*
 * Edits a mail body as plain text where the caller deals in HTML documents. Incoming HTML is
 * reduced to text and put in the box, and the text is wrapped into a document again on the way
 * out. Line ends are LF inside the box and CRLF outside. Writes made by the program run under a
 * flag, so that only other changes count as edits. Editor commands arrive as control numbers and
 * are mapped to the text box's own actions.
 */
#include "composer/ui/plain_body_editor.h"

#include "composer/html/dhtml_module.h"
#include "composer/window/editor_commands.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QVariant>

namespace ComposeWindowUi {

namespace {

// A document that loads nothing it refers to: a mail's pictures and style
// sheets are never read.
class TextOnlyDocument : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// The control's numbers the plain editor carries out.
constexpr int kUndo = 5049;
constexpr int kRedo = 5033;
constexpr int kCopy = 5002;
constexpr int kDelete = 5004;
constexpr int kCut = 5003;
constexpr int kPaste = 5032;

}  // namespace

QString HtmlDocumentText(const QString& html) {
    TextOnlyDocument document;
    document.setHtml(html);
    // A picture leaves a placeholder character in the text, which would show up as a stray sign.
    QString text = document.toPlainText().remove(QChar::ObjectReplacementCharacter);
    text.replace(QChar::Nbsp, u' ');
    QStringList lines = text.split(u'\n');
    // A line of blanks only is an empty line; none is kept at the end.
    for (QString& line : lines)
        if (line.trimmed().isEmpty()) line.clear();
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    // The lines "a", two blanks, "b" and an empty one come out as "a", an empty line and "b".
    return lines.join(u'\n');
}

PlainBodyEditor::PlainBodyEditor(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("PlainBodyEditor"));
    setTabChangesFocus(false);
    // The signal arrives while the writing call is still running, so the flag set by setDocument
    // or pasteText is still up at this point.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!ownWrite_) edited_ = true;
    });
}

QString PlainBodyEditor::documentHtml() const {
    return DHTMLModule::HtmlDocMake(plainText(), QString(), QString(), false);
}

void PlainBodyEditor::setDocument(const QString& html, const QString&) {
    // Restores the earlier value on leaving, so a nested program write does not lower the flag too
    // soon.
    const QScopedValueRollback<bool> own(ownWrite_, true);
    setPlainText(HtmlDocumentText(html));
    moveCursor(QTextCursor::Start);
    edited_ = false;
}

QString PlainBodyEditor::plainText() const {
    return toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

// Does not mark the body as edited, unlike the same text typed or pasted by the user.
void PlainBodyEditor::pasteText(const QString& text) {
    const QScopedValueRollback<bool> own(ownWrite_, true);
    textCursor().insertText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void PlainBodyEditor::insertAbove(const QString& text) {
    // The text box has no formatting: the lines go in at its start.
    moveCursor(QTextCursor::Start);
    pasteText(text);
}

bool PlainBodyEditor::edited() const { return edited_; }

// The second argument is not used, and numbers without a case do nothing; controlStatus reports
// those as disabled.
void PlainBodyEditor::controlExec(int number, const QString&) {
    switch (number) {
    case kUndo: undo(); break;
    case kRedo: redo(); break;
    case kCopy: copy(); break;
    case kCut: cut(); break;
    // The cursor is a copy, but removing through it changes the document itself.
    case kDelete: textCursor().removeSelectedText(); break;
    case kPaste: paste(); break;
    default: break;
    }
}

ComposeWindow::CommandStatus PlainBodyEditor::controlStatus(int number) const {
    using namespace ComposeWindow;
    switch (number) {
    case kUndo: return document()->isUndoAvailable() ? CommandStatus::Enabled : CommandStatus::Disabled;
    case kRedo: return document()->isRedoAvailable() ? CommandStatus::Enabled : CommandStatus::Disabled;
    case kCopy:
    case kCut:
    case kDelete: return textCursor().hasSelection() ? CommandStatus::Enabled : CommandStatus::Disabled;
    case kPaste: return CommandStatus::Enabled;
    default: return CommandStatus::Disabled;
    }
}

void PlainBodyEditor::keyPressEvent(QKeyEvent* event) {
    // Tab puts eight blanks, as in the HTML editor; Shift+Tab moves back.
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier) {
        textCursor().insertText(QStringLiteral("        "));
        return;
    }
    // Moves the focus by hand, because Tab handling was switched off in the constructor.
    if (event->key() == Qt::Key_Backtab) {
        focusPreviousChild();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void PlainBodyEditor::contextMenuEvent(QContextMenuEvent* event) {
    // Accepting the event keeps it from going on to the parent; the text box's standard menu does
    // not appear, as the base class is not called.
    event->accept();
    emit contextMenuWanted(event->globalPos());
}

}  // namespace ComposeWindowUi
