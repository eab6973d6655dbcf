// What the mail view drives: its panes (header, text, source, HTML and the
// attachment list, implemented by the window layer) and the window around
// them (the mailbox window's frame).
#pragma once

#include "maillib/mime/mail_view_boxes.h"

#include <QString>

class Table;

namespace MailViewing {

class MailViewPanes {
public:
    virtual ~MailViewPanes() = default;

    // The header, text and source panes as the display-file code fills them.
    virtual MailEasyOutModule::MailViewBoxes* boxes() = 0;
    // Brings one body pane to the front; the text and source panes hide the
    // HTML pane and stop its loading.
    virtual void showTextPane() = 0;
    virtual void showSourcePane() = 0;
    // Shows the HTML file: loads it when the pane shows another file,
    // reloads it otherwise.
    virtual void showHtmlPane(const QString& htmlFile) = 0;
    virtual void stopHtml() = 0;
    // Header, text and source emptied, the HTML pane hidden and emptied.
    virtual void clearPanes() = 0;

    virtual QString headerText() const = 0;
    virtual QString bodyText() const = 0;
    virtual QString bodySelection() const = 0;
    // The Shift key went down since the last query and is down now.
    virtual bool shiftPressed() = 0;
    virtual void setBusy(bool busy) = 0;
};

// The window around the panes. The defaults do nothing: the frame overrides
// what it has (the tool bar's view buttons, the sub list of accounts, the
// search position and the layout belong to other parts of the window).
class MailViewHost {
public:
    virtual ~MailViewHost() = default;

    // The shown list (MailListView) and the row the family picked in it
    // (ListControl::pickedRow, 0 none).
    virtual Table* mailList() { return nullptr; }
    virtual int selectedRow();
    // The kind of the open node, and for a save-tree node its folder ending
    // in "/".
    virtual int openNodeKind() const { return 0; }
    virtual QString saveFolderPath() const { return {}; }
    // The account list's users in the sub list.
    virtual void acountUserListSet(int /*row*/) {}
    // The window's resize handler: places the panes (the attachment list
    // shown when it has rows).
    virtual void layoutPanes() {}
    // The three view buttons: pressed = mode when enabled.
    virtual void viewButtonsSet(int /*mode*/, bool /*htmlEnabled*/, bool /*enabled*/) {}
    // Where the search in lists and in the shown text goes on.
    virtual void searchPositionSet(int /*row*/, int /*offset*/) {}
};

}  // namespace MailViewing
