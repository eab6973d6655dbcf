// What the mail window's rules drive: the window's panes, buttons and
// dialogs, implemented by the window layer.
#pragma once

#include "maillib/mime/mail_view_boxes.h"

#include <QString>
#include <QUrl>

class MailFormView {
public:
    virtual ~MailFormView() = default;

    // The summary, text and source panes as the display-file code fills them.
    virtual MailEasyOutModule::MailViewBoxes* boxes() = 0;
    // The window unloads itself (after the running handler).
    virtual void unloadSelf() = 0;
    // Filling the window and making its page answer the window's events on
    // the way; a window closed meanwhile may go once workEnded says so.
    virtual void workEnded() {}
    virtual void setCaption(const QString& text) = 0;
    virtual void setBusy(bool busy) = 0;
    virtual void toFront() = 0;
    virtual void notice(const QString& text) = 0;

    // The text view in front, the HTML view hidden.
    virtual void showTextView() = 0;
    // The HTML view shows the page; the mail's part folder may be loaded.
    virtual void showHtmlView(const QString& htmlFile, const QString& partFolder) = 0;
    virtual void setChgCaption(const QString& caption) = 0;
    // The source pane with its splitter, menu check and the MAILSRC button.
    virtual void headerPaneSet(bool shown) = 0;
    virtual void buttonPressedSet(const QString& key, bool pressed) = 0;
    virtual void buttonEnabledSet(const QString& key, bool enabled) = 0;
    // Lays the panes out (the attachment list shown when it has rows).
    virtual void TextSizeChg() = 0;

    virtual QString headerText() const = 0;
    virtual QString bodyText() const = 0;
    virtual QString bodySelection() const = 0;
    // The Shift key went down since the last query and is down now.
    virtual bool shiftPressed() = 0;

    // The save dialog: the chosen file, "" when cancelled.
    virtual QString saveDialog(const QString& folder, const QString& fileName) = 0;
    // A web address handed to the desktop's browser.
    virtual void openInBrowser(const QUrl& url) = 0;
    // The print dialog, then the printout: the title framed as wide as the
    // page, then the body.
    virtual void printText(const QString& title, const QString& body) = 0;
};
