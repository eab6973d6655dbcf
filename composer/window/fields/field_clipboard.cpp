/*
 * Carries out copy, cut, paste and quote on the field that last reported the focus. A command goes
 * to the body editor as a control command, or to a text field fetched through the links, with the
 * shared clipboard in between. The focus kind must be kept current by the owner, since it alone
 * picks the target; quoting is the exception and goes by the view.
 */
#include "composer/window/fields/field_clipboard.h"

namespace ComposeWindow {

// A clipboard link that is not set reads as empty text, which makes paste do nothing.
QString FieldClipboard::clipboard() const { return links_.clipboardText ? links_.clipboardText() : QString(); }

void FieldClipboard::toClipboard(const QString& text) const {
    if (links_.setClipboardText) links_.setClipboardText(text);
}

// Null when the link is not set, so callers test the result before use.
TextFieldPort* FieldClipboard::field(int kind) const { return links_.textField ? links_.textField(kind) : nullptr; }

// The answer is a focus kind, not a yes or no: -1 sends the undo or redo to the body editor.
int FieldClipboard::undoTarget(int command) const {
    if (command != kCmdUndo && command != kCmdRedo) return -1;
    const bool textBox =
        focusKind_ == FocusKinds::kSubject || focusKind_ == FocusKinds::kTo || focusKind_ == FocusKinds::kCc;
    return textBox ? focusKind_ : -1;
}

bool FieldClipboard::quote(bool sourceView) {
    // Quoting ignores the focus: the reply pane's selection goes to the
    // editor's caret (through the clipboard, which keeps it).
    if (sourceView) {
        // In the source view the text comes from the clipboard, not from the reply pane, and the
        // body is not reported as changed.
        if (TextFieldPort* source = field(FocusKinds::kSource)) {
            source->replaceSelection(clipboard());
            source->focus();
        }
        return false;
    }
    TextFieldPort* pane = field(FocusKinds::kReplyPane);
    if (!pane) return false;
    const QString quoted = pane->selectedText();
    toClipboard(quoted);
    editor_.pasteText(quoted);
    return !quoted.isEmpty();
}

// Quote is taken first because it does not depend on the focus.
bool FieldClipboard::exec(int command, bool sourceView) {
    if (command == 3) return quote(sourceView);
    if (command < 0 || command > 2) return false;
    if (focusKind_ == FocusKinds::kEditor) {
        // Indexed by the command itself, so the range check above must admit exactly as many
        // values as this array holds.
        static constexpr int kEditorCommands[] = {5002, 5004, 5032};  // copy, delete, paste
        editor_.controlExec(kEditorCommands[command]);
        editor_.focus();
        return false;
    }
    TextFieldPort* target = field(focusKind_);
    if (!target) return false;
    // The sender box is taken whole: its text is one address.
    const bool whole = focusKind_ == FocusKinds::kSender;
    switch (command) {
    case 0: toClipboard(whole ? target->text() : target->selectedText()); break;
    case 1:
        toClipboard(whole ? target->text() : target->selectedText());
        target->replaceSelection(QString());
        break;
    case 2:
        // Without this test, an empty clipboard would wipe the selected text or blank the sender
        // box.
        if (clipboard().isEmpty()) break;  // nothing to paste
        if (whole)
            target->setText(clipboard());
        else
            target->replaceSelection(clipboard());
        break;
    default: break;
    }
    // The field gets the focus back even when there was nothing to paste.
    target->focus();
    return false;
}

}  // namespace ComposeWindow
