/*
 * Mirrors the state at the caret in the tool bar, the context entries and the two font boxes, and
 * sends box clicks the other way, to the editor. Both directions share the box indexes and the
 * skip counters: follow() counts up when it moves a box, and the click handler counts down instead
 * of running a command. The default font is applied once, when the first document is complete.
 */
#include "composer/window/html/editor_tools.h"

#include "composer/html/dhtml_module.h"

namespace ComposeWindow {

// A key seen for the first time gets a default button, enabled and released. For an Unsupported
// status the button keeps its state, but the matching context entry is still switched off.
void EditorTools::apply(int number, const QString& key) {
    ToolState& button = tools_[key];
    const bool on = DHButtonStateSet(editor_.controlStatus(number), button);
    if (key == QLatin1String("UNDO")) contextEnabled_[kCmdUndo] = on;
    if (key == QLatin1String("REDO")) contextEnabled_[kCmdRedo] = on;
    if (key == QLatin1String("URL")) contextEnabled_[kCmdInsertHyperlink] = on;
}

void EditorTools::followUndo() {
    apply(5049, QStringLiteral("UNDO"));
    apply(5033, QStringLiteral("REDO"));
}

void EditorTools::follow(bool html) {
    if (html)
        apply(5016, QStringLiteral("URL"));
    else
        contextEnabled_[kCmdInsertHyperlink] = false;
    followUndo();
    apply(5025, QStringLiteral("LEFT"));
    apply(5024, QStringLiteral("CENTER"));
    apply(5026, QStringLiteral("RIGHT"));
    // Undo, redo and alignment are followed in plain mail as well; what comes below needs HTML.
    if (!html) return;
    apply(5000, QStringLiteral("BOLD"));
    apply(5023, QStringLiteral("ITALIC"));
    apply(5048, QStringLiteral("UNDERLINE"));
    const QString name = editor_.controlValue(5013);
    qsizetype found = -1;
    for (qsizetype i = 0; i < fontItems_.size() && found < 0; ++i)
        if (fontItems_[i].compare(name, Qt::CaseInsensitive) == 0) found = i;
    // The skip is counted just when the index really changes. One counted without a click to
    // follow would swallow the user's next choice. A font that is not in the list leaves the box
    // alone.
    if (found >= 0 && found != fontIndex_) {
        ++fontBoxSkip_;
        fontIndex_ = int(found);
    }
    const int size = editor_.controlValue(5014).toInt();
    // HTML sizes run from 1 to 7, the index from 0: size 4 with index 2 moves the box to index 3,
    // "14". An empty or unreadable value gives 0 and changes nothing.
    if (size >= 1 && size <= 7 && size != sizeIndex_ + 1) {
        ++sizeBoxSkip_;
        sizeIndex_ = size - 1;
    }
}

// The index is stored even for a click that is eaten, so it agrees with the box.
void EditorTools::fontBoxClick(int index) {
    fontIndex_ = index;
    if (fontBoxSkip_ > 0) {
        --fontBoxSkip_;
        return;
    }
    if (fontIndex_ >= 0 && fontIndex_ < fontItems_.size()) editor_.controlExec(5044, fontItems_[fontIndex_]);
}

void EditorTools::sizeBoxClick(int index) {
    sizeIndex_ = index;
    if (sizeBoxSkip_ > 0) {
        --sizeBoxSkip_;
        return;
    }
    if (sizeIndex_ < 0 || sizeIndex_ >= int(std::size(kSizeBoxEntries))) return;
    // Index 3 is the entry "14", which goes to the editor as size "4".
    editor_.controlExec(5045, SizeBoxHtmlSize(QString::fromUtf16(kSizeBoxEntries[sizeIndex_])));
}

void EditorTools::documentComplete(bool html) {
    if (documentReady_) return;
    documentReady_ = true;
    const DHTMLModule::DefaultFont font = DHTMLModule::DefaultFont::Load();
    // The font commands come before follow(), so the controls show the default font and not the
    // state before it.
    editor_.controlExec(5044, font.Name);
    editor_.controlExec(5045, QString::number(font.Size));
    editor_.controlExec(5046, font.Color);
    follow(html);
}

}  // namespace ComposeWindow
