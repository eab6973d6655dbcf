// The compose window's settings: every window reads its own copy when it
// loads, and only the last window to close writes them back.
#pragma once

#include <QString>

namespace ComposeWindow {

struct ComposeSettings {
    int DetailMode = 0;        // 1: the full sender list is shown
    int ListMode = 0;          // list mode of the recipient window
    int AutoCheck = 0;         // 1: sending and saving check the recipients first
    int ForceAttachList = 0;   // 1: the attachment list keeps its place when empty
    int LastAcountMode = 0;    // 1: a new mail proposes the last sender
    QString LastSender;        // sender of the last mail sent or saved
    QString AttachFolder;      // where the attachment dialog opens (AttachFolderOf)
    int PrefixKind = 2;        // reply prefix: 0 nickname, 1 user name, 2 none
    QString PrefixSeparator = QStringLiteral("> ");

    static ComposeSettings Load();
    // LastSender is stored only with LastAcountMode 1.
    void Save() const;
};

// The folder the attachment dialog opens in for the stored one: the family
// member's home where none is stored, it is gone, or it lies in the station's
// data folder; else the stored one.
QString AttachFolderOf(const QString& stored);

}  // namespace ComposeWindow
