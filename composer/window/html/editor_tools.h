// The editor's controls as the caret leaves them: the tool bar buttons, the
// context menu's entries and the font boxes. A box selection the program
// makes raises the box's click; a skip counter eats that click, so a caret
// movement never sends a font command back to the editor.
#pragma once

#include "composer/window/body_editor_port.h"
#include "composer/window/editor_commands.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace ComposeWindow {

class EditorTools {
public:
    explicit EditorTools(BodyEditorPort& editor) : editor_(editor) {}

    // The buttons, entries and boxes follow the caret; html: the mail is HTML.
    void follow(bool html);
    // After undo or redo: UNDO and REDO and their entries.
    void followUndo();
    // The first document is ready: the default font to the caret, then the
    // controls follow it. Once per window.
    void documentComplete(bool html);
    bool documentReady() const { return documentReady_; }

    // The tool bar by key, the context menu's entries by command.
    const QHash<QString, ToolState>& tools() const { return tools_; }
    ToolState tool(const QString& key) const { return tools_.value(key); }
    const QHash<int, bool>& contextEnabled() const { return contextEnabled_; }

    // The font box lists the installed fonts; the size box kSizeBoxEntries.
    const QStringList& fontItems() const { return fontItems_; }
    void setFontItems(const QStringList& fonts) { fontItems_ = fonts; }
    int fontIndex() const { return fontIndex_; }
    int sizeIndex() const { return sizeIndex_; }
    // Clicks still to be eaten.
    int pendingBoxClicks() const { return fontBoxSkip_ + sizeBoxSkip_; }
    // A click of the font or size box on an entry (-1: none).
    void fontBoxClick(int index);
    void sizeBoxClick(int index);

private:
    void apply(int number, const QString& key);

    BodyEditorPort& editor_;
    QHash<QString, ToolState> tools_;
    QHash<int, bool> contextEnabled_;
    QStringList fontItems_;
    int fontIndex_ = -1;
    int sizeIndex_ = -1;
    int fontBoxSkip_ = 0;
    int sizeBoxSkip_ = 0;
    bool documentReady_ = false;
};

}  // namespace ComposeWindow
