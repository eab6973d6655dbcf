// The source view of an HTML mail: the document's HTML edited as text in
// place of the editor, where the formatting commands put markup around the
// selection instead of formatting.
#pragma once

#include "composer/window/body_editor_port.h"
#include "composer/window/compose_links.h"
#include "composer/window/source_markup.h"

#include <QString>

namespace ComposeWindow {

class SourceView {
public:
    SourceView(BodyEditorPort& editor, const ComposeLinks& links) : editor_(editor), links_(links) {}

    bool shown() const { return shown_; }
    // The source text and its selection (0-based), as the family edits them.
    const QString& text() const { return text_; }
    void setText(const QString& text) { text_ = text; }
    int selectionStart() const { return selStart_; }
    int selectionLength() const { return selLength_; }
    void setSelection(int start, int length) {
        selStart_ = start;
        selLength_ = length;
    }
    // The SOURSE key's picture and tip: where a press leads.
    const QString& picture() const { return picture_; }
    const QString& tip() const { return tip_; }

    // ｿｰｽ編集: to the source view, or back into the editor; a BASE in the
    // source names basePath's new folder.
    void toggle(QString& basePath);
    // A command of the editor command set in the source view: the font,
    // colour and markup wraps and find; false for the ones the window does
    // itself (undo and the clipboard) or that do nothing there.
    bool exec(int command);

private:
    void wrap(const Markup& markup);

    BodyEditorPort& editor_;
    const ComposeLinks& links_;
    bool shown_ = false;
    QString text_;
    int selStart_ = 0;
    int selLength_ = 0;
    QString picture_ = QStringLiteral("TEXT");
    QString tip_;
};

}  // namespace ComposeWindow
