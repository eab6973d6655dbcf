// The compose window's editor pane: commands on the body, the source view
// in its place and the window that says HTML cannot be written.
#include "composer/ui/mail_send_window.h"

#include "composer/ui/html_dialogs.h"
#include "composer/window/compose_texts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTextCursor>

namespace ComposeWindowUi {

namespace {

using namespace ComposeWindow;

}  // namespace

void MailSendWindow::putSource() {
    const QScopedValueRollback<bool> showing(showing_, true);
    sourceBox_->setPlainText(form_->source().text());
    QTextCursor cursor = sourceBox_->textCursor();
    cursor.setPosition(qBound(0, form_->source().selectionStart(), int(form_->source().text().size())));
    sourceBox_->setTextCursor(cursor);
}

void MailSendWindow::runCommand(int command) {
    if (command < 0) return;
    if (form_->source().shown()) {
        switch (command) {
        case kCmdUndo: sourceBox_->undo(); return;
        case kCmdCopy: sourceBox_->copy(); return;
        case kCmdCut: sourceBox_->cut(); return;
        case kCmdPaste: sourceBox_->paste(); return;
        default: break;
        }
        if (form_->SourceComExec(command) && command != kCmdFind) putSource();
        return;
    }
    if (form_->DHComExec(command) && (command == kCmdTemplateLoad || command == kCmdTemplateSave))
        form_->setBodyEdited(true);
}

void MailSendWindow::plainOnly() {
    // Said where the family looks for HTML, and once below the window.
    const QString why = T(ComposeWindow::Texts::kHtmlUnavailable);
    htmlCheck_->setToolTip(why);
    htmlAction_->setToolTip(why);
    auto* note = new QLabel(why);
    note->setObjectName(QStringLiteral("HtmlUnavailable"));
    note->setWordWrap(true);
    statusBar()->addWidget(note, 1);
}

FindWindow* MailSendWindow::findWindow() {
    if (!findWindow_) findWindow_ = new FindWindow(this, shellClosing_);
    return findWindow_;
}

void MailSendWindow::switchSource() {
    form_->SourceSwitch();
    if (form_->source().shown()) putSource();
    sourceBox_->setVisible(form_->source().shown());
    body_->setVisible(!form_->source().shown());
    applyEditMode();
    layoutParts();
}

bool MailSendWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QMainWindow::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter in a sender box goes on to the body and ends there: the box's
    // line edit would let it travel on to the window around it.
    if (watched == from_[0] || watched == from_[1]) {
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        body_->setFocus();
        return true;
    }
    // The source box: every key is an edit of the body; Tab puts eight blanks.
    if (watched != sourceBox_) return QMainWindow::eventFilter(watched, event);
    form_->setBodyEdited(true);
    if (key->key() != Qt::Key_Tab || key->modifiers() != Qt::NoModifier) return false;
    sourceBox_->textCursor().insertText(QStringLiteral("        "));
    return true;
}

}  // namespace ComposeWindowUi
