// The compose window's recipient buttons and menu item, and the Edit menu's
// clipboard commands on the focused field.
#include "composer/window/mail_send_frm.h"

namespace ComposeWindow {

// Without the link the answer is false, the same as for a refused request. Results come back
// through to and cc, and the callers here pass copies of the fields for that.
bool MailSendFrm::sendListReq(int target, QString& to, QString& cc, int mode) {
    return links_.sendListReq && links_.sendListReq(target, Settings.ListMode, to, cc, mode);
}

// Works on copies, so a refused request leaves both fields as they were. An index of 1 asks for
// target 1, any other for target 0.
bool MailSendFrm::SendSelect(int index) {
    QString to = ToText;
    QString cc = CcText;
    if (!sendListReq(index == 1 ? 1 : 0, to, cc, 0)) return false;
    ToText = to;
    CcText = cc;
    return true;
}

// Completes one field: the other goes in as an empty string, so its text plays no part. True means
// the field's text really changed; an empty field, a refused request and an unchanged text all
// give false.
bool MailSendFrm::AddHokkanCom(int index) {
    QString& field = index == 1 ? CcText : ToText;
    if (field.isEmpty()) return false;
    QString to = index == 1 ? QString() : ToText;
    QString cc = index == 1 ? CcText : QString();
    if (!sendListReq(0, to, cc, 1)) return false;
    const QString& completed = index == 1 ? cc : to;
    if (completed == field) return false;
    field = completed;
    return true;
}

// The result tells whether either text changed, not whether the request went through: false also
// comes back when nothing needed changing.
bool MailSendFrm::RecipientCheck() {
    QString to = ToText;
    QString cc = CcText;
    if (!sendListReq(0, to, cc, 1)) return false;
    const bool changed = to != ToText || cc != CcText;
    ToText = to;
    CcText = cc;
    return changed;
}

void MailSendFrm::ReplyCopy() {
    if (links_.setClipboardText) links_.setClipboardText(ReplyPaneText);
    editor_.pasteText(ReplyPaneText);
    // A paste is an edit.
    BodyEdited = true;
}

void MailSendFrm::ReplyPaneEdit(const QString& text) {
    ReplyPaneText = text;
    ReplyPaneEdited = true;
}

// Returns the focused box's own FocusKind, or -1 when the command is neither undo nor redo or the
// focus is elsewhere, such as in the editor or the sender box.
int MailSendFrm::ToolUndoTarget(int command) const {
    if (command != kCmdUndo && command != kCmdRedo) return -1;
    const bool textBox = FocusKind == FocusKinds::kSubject || FocusKind == FocusKinds::kTo || FocusKind == FocusKinds::kCc;
    return textBox ? FocusKind : -1;
}

void MailSendFrm::EditComExec(int command) {
    const auto clipboard = [this] { return links_.clipboardText ? links_.clipboardText() : QString(); };
    const auto toClipboard = [this](const QString& text) {
        if (links_.setClipboardText) links_.setClipboardText(text);
    };
    const auto field = [this](int kind) { return links_.textField ? links_.textField(kind) : nullptr; };
    if (command == 3) {
        // Quoting ignores the focus: the reply pane's selection goes to the
        // editor's caret (through the clipboard, which keeps it).
        if (SourceView) {
            // In the source view the reply pane is not read: what the clipboard already holds
            // replaces the source field's selection.
            if (TextFieldPort* source = field(FocusKinds::kSource)) {
                source->replaceSelection(clipboard());
                source->focus();
            }
            return;
        }
        TextFieldPort* pane = field(FocusKinds::kReplyPane);
        if (!pane) return;
        const QString quoted = pane->selectedText();
        toClipboard(quoted);
        editor_.pasteText(quoted);
        // An empty selection adds nothing to the body, so it must not mark it as edited; an
        // earlier mark stays.
        BodyEdited = BodyEdited || !quoted.isEmpty();
        return;
    }
    // Keeps the index into kEditorCommands within 0 to 2.
    if (command < 0 || command > 2) return;
    if (FocusKind == FocusKinds::kEditor) {
        static constexpr int kEditorCommands[] = {5002, 5004, 5032};  // copy, delete, paste
        editor_.controlExec(kEditorCommands[command]);
        editor_.focus();
        return;
    }
    TextFieldPort* target = field(FocusKind);
    if (!target) return;
    // The sender box is taken whole: its text is one address.
    const bool whole = FocusKind == FocusKinds::kSender;
    switch (command) {
    case 0: toClipboard(whole ? target->text() : target->selectedText()); break;
    case 1:
        toClipboard(whole ? target->text() : target->selectedText());
        target->replaceSelection(QString());
        break;
    case 2:
        // Without this test an empty clipboard would wipe the selection, or the whole sender text.
        // The field still gets the focus below.
        if (clipboard().isEmpty()) break;  // nothing to paste
        if (whole)
            target->setText(clipboard());
        else
            target->replaceSelection(clipboard());
        break;
    default: break;
    }
    target->focus();
}

}  // namespace ComposeWindow
