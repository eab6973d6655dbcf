// The HTML editor's document in a compose window: the command dispatcher of
// the HTML view, the commands on the document as a whole (templates, colours,
// the background, the default font, the paragraph repair) and the folder its
// links and pictures resolve against.
#pragma once

#include "composer/window/body_editor_port.h"
#include "composer/window/compose_links.h"
#include "composer/window/html/editor_tools.h"

#include <QString>
#include <QStringList>

namespace ComposeWindow {

class HtmlDocument {
public:
    HtmlDocument(BodyEditorPort& editor, const ComposeLinks& links, EditorTools& tools)
        : editor_(editor), links_(links), tools_(tools) {}

    // The folder of the document's links and pictures (with a trailing "/").
    const QString& basePath() const { return basePath_; }
    void setBasePath(const QString& folder) { basePath_ = folder; }
    // Picture files chosen in this window (images, the background): they go
    // out with an HTML mail.
    const QStringList& insertedPictures() const { return insertedPictures_; }

    // The empty document of a new mail, in the work folder.
    void startEmpty();
    // Empties the document and forgets the pictures chosen for it.
    void clear();

    // One command of the editor command set in the HTML view (html: the mail
    // is HTML): true when a control command ran or a template was loaded or
    // saved.
    bool exec(int command, bool html);
    // The table dialog, then its table at the caret.
    void createTable();
    bool loadTemplate();
    [[nodiscard]] bool saveTemplate();
    // P paragraphs become DIV blocks (only where a bare <P> stands).
    void repairParagraphs();
    // 0 the background colour, 1 the font colour, 2 the font's background.
    void chooseColor(int index);
    void chooseBackgroundImage();
    // The font new documents of every window start with, into the style block.
    void chooseDefaultFont();
    void preview(bool on) { editor_.setBrowseMode(on); }

private:
    void notePicture(const QString& source);
    bool insertImage(bool html);
    bool insertHyperlink(bool html);
    bool chooseFont();

    BodyEditorPort& editor_;
    const ComposeLinks& links_;
    EditorTools& tools_;
    QString basePath_;
    QStringList insertedPictures_;
};

}  // namespace ComposeWindow
