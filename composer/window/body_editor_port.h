// The body editor as the compose window's rules see it. Every read is
// synchronous (the editor keeps a mirror of its page); writes go to the page.
#pragma once

#include "composer/window/editor_commands.h"

#include <QString>

namespace ComposeWindow {

class BodyEditorPort {
public:
    virtual ~BodyEditorPort() = default;

    // The document as HTML text.
    virtual QString documentHtml() const = 0;
    // Replaces the document; its links and pictures resolve against baseFolder.
    virtual void setDocument(const QString& html, const QString& baseFolder) = 0;
    // The document's text as the browser gives it (lines end in CR LF).
    virtual QString plainText() const = 0;
    // Inserts plain text at the caret.
    virtual void pasteText(const QString& text) = 0;
    // Puts plain text in lines of their own above the document's text (none
    // of its formatting reaching them), the caret at their end; an empty
    // first line of the document is taken by them.
    virtual void insertAbove(const QString& text) = 0;
    // Plain mode is this editor with the HTML commands disabled.
    virtual void setHtmlCommandsEnabled(bool on) = 0;
    // Enter starts a DIV.
    virtual void setUseDivOnCarriageReturn(bool on) = 0;
    // True once the user changed the document (our own writes do not count).
    virtual bool edited() const = 0;
    virtual void focus() = 0;
    // A picture file outside the base folder the page may show (one the
    // family member chose).
    virtual void allowPicture(const QString& file) = 0;

    // The control's commands by number (editor_commands.h): run one, its
    // status at the caret, a get command's answer (5010, 5013, 5014, 5015;
    // "" when there is none).
    virtual void controlExec(int number, const QString& input = QString()) = 0;
    virtual CommandStatus controlStatus(int number) const = 0;
    virtual QString controlValue(int number) const = 0;
    // Preview: the page shown, not edited.
    virtual void setBrowseMode(bool on) = 0;
    // An attribute of the document's body ("background", "bgColor").
    virtual void setBodyAttribute(const QString& name, const QString& value) = 0;
};

}  // namespace ComposeWindow
