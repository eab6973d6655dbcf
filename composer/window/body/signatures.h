// The signature files a compose window edits and pastes: the common one (0)
// and the sending account's (1), made from the common one when missing.
#pragma once

#include "composer/window/body_editor_port.h"
#include "composer/window/compose_links.h"

#include <QString>

namespace ComposeWindow {

class Signatures {
public:
    Signatures(BodyEditorPort& editor, const ComposeLinks& links) : editor_(editor), links_(links) {}

    // The path of a signature for a mail sent from senderText.
    QString fileName(int index, const QString& senderText) const;
    // The file an insert of that signature reads.
    QString fileToInsert(int index, const QString& senderText) const;
    // Hands a signature file to the desktop's text editor.
    void edit(const QString& path) const;
    // A new line and the signature file at the editor's caret; the clipboard
    // keeps what it held.
    void insert(const QString& path) const;

private:
    BodyEditorPort& editor_;
    const ComposeLinks& links_;
};

}  // namespace ComposeWindow
