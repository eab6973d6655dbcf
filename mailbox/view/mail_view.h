// The mail view of the mailbox window: turns the selected row of the shown
// list into a mail file, has the display files written or reused and the
// panes filled, switches between text, source and HTML, stamps a shown mail
// read, and serves the commands of the text pane, the attachment list and
// the HTML pane. Windowless: the panes and the window come as interfaces.
#pragma once

#include "foundation/tables/table.h"
#include "maillib/mime/display_files.h"
#include "maillib/mime/page_stopped.h"
#include "mailbox/view/mail_view_panes.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace MailViewing {

enum ViewMode : int { kTextView = 0, kSourceView = 1, kHtmlView = 2 };

class MailView {
public:
    MailView(MailViewPanes& panes, MailViewHost& host);

    // Shows the selected row of the shown list by the open node's kind;
    // stampRead -1 stamps a shown mail read. A row picked while a mail is
    // being shown (the show serves window events) is shown next, so the
    // panes end with the highlighted row's mail.
    void MailListSelShow(int stampRead);
    // Opens path into the panes unless it is shown already.
    int MailPaneFill(int row, const QString& path, int useAutoHtml);
    void MailViewSet(int mode);
    // Writes the selected mail's HTML page and shows it; force -1 rewrites
    // it and tells when the mail's text is missing.
    void MailHtmlShow(int force);
    // Nothing shown: panes and attachment list emptied, the tag cleared.
    void BoxClear();

    // The file the panes show ("" none), and the shown item's title.
    const QString& shownFile() const { return shownFile_; }
    void clearShownFile() { shownFile_.clear(); }
    const QString& shownTitle() const { return shownTitle_; }
    int viewMode() const { return viewMode_; }
    bool paneFilling() const { return paneFilling_; }
    const MailEasyOutModule::MailViewRecord& record() const { return record_; }
    // The attachment rows of the shown mail (table kind 13).
    Table& parts() { return parts_; }

    // The text pane's pop-up menu: which entries are on, and each entry.
    struct SelectionMenu {
        bool browser = false;
        bool writeMail = false;
        bool saveAsFile = false;
    };
    SelectionMenu SelectionMenuState() const;
    void BrowserOpenSelection();
    void MailWriteSelection();
    void SaveBodyAsFile();
    // The attachment list: 0 save, 1 open, for every selected row; and the
    // open of one row (0: the first selected).
    void AttachmentCommand(int index);
    void AttachmentOpen(int row);
    // A navigation the HTML pane hands over (a web link).
    void HtmlLinkFollow(const QUrl& url);
    // The HTML pane's page was stopped for what it cost: the text pane comes
    // back in front, its first line saying why, and the page is not shown
    // again for this mail.
    void HtmlPageStopped(MailEasyOutModule::PageCost cost, qint64 mostBytes);

    // What the windows supply; without them nothing is asked, saved or opened.
    std::function<void(const QUrl&)> launcher;
    std::function<bool(const QString& question)> ask;
    std::function<void(const QString& text)> notice;
    std::function<QString(const QString& folder, const QString& fileName)> saveDialog;

private:
    void rowShow(int r, int stampRead);
    void stampRead(const QString& msid, int shownRow);
    QString cell(int row, int column) const;
    // The mail's parts linked and its page given to the browser (givenPage_);
    // false, the text pane saying why, when the page is too long for it.
    bool htmlPageGiven();

    MailViewPanes& panes_;
    MailViewHost& host_;
    MailEasyOutModule::MailViewRecord record_;
    Table parts_;
    QString shownFile_;
    QString givenPage_;
    QString shownTitle_;
    int viewMode_ = kTextView;
    // The text pane of the shown mail says already why its page is not shown.
    bool pageNoteShown_ = false;
    // The shown mail's page was stopped, and its text pane says so.
    bool pageStopped_ = false;
    bool stopNoteShown_ = false;
    bool selShowBusy_ = false;
    bool paneFilling_ = false;
};

}  // namespace MailViewing
