// The Edit menu's clipboard commands on the field that has the focus, and
// which field that is.
#pragma once

#include "composer/window/body_editor_port.h"
#include "composer/window/compose_links.h"

namespace ComposeWindow {

class FieldClipboard {
public:
    FieldClipboard(BodyEditorPort& editor, const ComposeLinks& links) : editor_(editor), links_(links) {}

    // The field with the focus (FocusKinds).
    int focusKind() const { return focusKind_; }
    void setFocusKind(int kind) { focusKind_ = kind; }

    // 0 copy, 1 cut, 2 paste, 3 the reply pane's selection pasted into the
    // editor (in the source view the clipboard into the source box). True
    // when the quote put text into the body.
    bool exec(int command, bool sourceView);
    // The tool bar's UNDO and REDO while the subject, To or Cc box has the
    // focus are that box's own undo: its focus kind; else -1 (the editor's).
    int undoTarget(int command) const;
    // ｶｯﾄ＆ﾍﾟｰｽﾄ is offered while the reply pane has the focus.
    bool quotePasteEnabled() const { return focusKind_ == FocusKinds::kReplyPane; }

private:
    QString clipboard() const;
    void toClipboard(const QString& text) const;
    TextFieldPort* field(int kind) const;
    bool quote(bool sourceView);

    BodyEditorPort& editor_;
    const ComposeLinks& links_;
    int focusKind_ = FocusKinds::kEditor;
};

}  // namespace ComposeWindow
