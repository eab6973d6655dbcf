// The fixed menus of the mailbox window without their widgets: the File
// menu's enabling when it opens, which View toggles refill the list, and the
// texts of the Help menu.
#pragma once

#include <QString>

namespace WindowMenus {

struct FileMenuInputs {
    // Either tree node list (mail tree, user tree) changed since saved.
    bool treeListsChanged = false;
    // The work token is free (tested without taking it).
    bool workFree = false;
    int sendRows = 0;
    int nodeKind = 0;
};

struct FileMenuStates {
    bool renew = false;
    bool receive = false;
    bool send = false;
    bool print = false;
};

FileMenuStates FileMenuOpen(const FileMenuInputs& in);

// The inputs of now: the tree lists' marks, the work token, the 送信 table.
FileMenuInputs FileMenuInputsNow(int nodeKind);

// "表示ｽﾋﾟｰﾄﾞ優先" and "圧縮/削除予定ﾒｰﾙも含めて表示" refill the shown list
// only under 受信済 or 送信済 (fixed positions).
bool ToggleRefills(int fixedPosition);

// The message without a help file.
extern const QString kNoHelpText;
// The help file and the version tool, in the program folder.
extern const QString kHelpFile;
extern const QString kVersionTool;

// The version box: product + "のバージョン " + major.minor.revision, all in
// full-width characters.
QString VersionText(const QString& product, int major, int minor, int revision);
// Half-width ASCII, blanks and katakana become their full-width forms.
QString FullWidth(const QString& text);

}  // namespace WindowMenus
