/*
 * Keeps a mail's HTML as editable text while the source view is up. toggle copies the editor's
 * document into text_ and later hands text_ back, so edits made in between live only there.
 * Meanwhile exec turns a formatting command into a Markup, and wrap puts it around the stored
 * selection, whose two numbers are offsets into text_.
 */
#include "composer/window/html/source_view.h"

#include "composer/html/dhtml_module.h"
#include "composer/html/path_module.h"
#include "composer/window/compose_texts.h"

namespace ComposeWindow {

void SourceView::toggle(QString& basePath) {
    if (!shown_) {
        picture_ = QStringLiteral("HTML");
        tip_ = QString::fromUtf16(Texts::kSourceTipToHtml);
        selStart_ = 0;
        selLength_ = 0;
        text_ = editor_.documentHtml();
        shown_ = true;
        return;
    }
    picture_ = QStringLiteral("TEXT");
    tip_ = QString::fromUtf16(Texts::kSourceTipToSource);
    const int basePos = DHTMLModule::TagPosGet(text_, QStringLiteral("<BASE"), 1);
    // Without a BASE tag the caller's folder stays as it was. This comes before setDocument, which
    // takes the folder together with the text.
    if (basePos > 0)
        basePath = DHTMLModule::FolderPathFix(
            basePath, PathModule::UniversalNameGet(PathModule::BaseFolderGet(text_, basePos)));
    editor_.setUseDivOnCarriageReturn(true);
    editor_.setDocument(
        DHTMLModule::TextReplaceAll(text_, QStringLiteral("<P>&nbsp;</P>"), QStringLiteral("<DIV>&nbsp;</DIV>")),
        basePath);
    shown_ = false;
}

void SourceView::wrap(const Markup& markup) {
    text_ = SourceWrap(text_, selStart_, selLength_, markup);
    // The start moves past the opening markup and the length stays, so the same words remain
    // selected: with "<B>" put in at 5 it becomes 8, and a second command nests inside the first.
    selStart_ += int(markup.start.size());
}

bool SourceView::exec(int command) {
    switch (command) {
    case kCmdFind:
        if (links_.findForm) links_.findForm(0);
        return true;
    case kCmdFont: {
        const std::optional<FontChoice> font = links_.fontDialog ? links_.fontDialog(FontChoice{}) : std::nullopt;
        // A cancelled dialog and one that isn't connected both end here, with the text untouched.
        if (!font) return false;
        wrap(FontTagMake(*font));
        return true;
    }
    case kCmdFontColor: {
        const std::optional<int> color = links_.colorDialog ? links_.colorDialog(0) : std::nullopt;
        if (!color) return false;
        wrap(*SourceMarkupOf(command, ColorToHtml(*color)));
        return true;
    }
    default: break;
    }
    const std::optional<Markup> markup = SourceMarkupOf(command);
    if (!markup) return false;
    wrap(*markup);
    return true;
}

}  // namespace ComposeWindow
