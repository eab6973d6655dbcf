// The rules of one mail window of the viewer: opening the mail of a "Mail"
// record into its views (text, HTML, source) and attachment list (decoded on
// a thread of the window's own, so that a long mail keeps the window and the
// program answering), switching
// the views, converting the text into an HTML page, the attachments, and the
// commands that act on the mail or go back to the main program. Windowless:
// the window comes as a MailFormView.
#pragma once

#include "foundation/channel/companion_record.h"
#include "foundation/tables/table.h"
#include "maillib/html/html_chg_record.h"
#include "maillib/mime/display_files.h"
#include "maillib/mime/mail_open_thread.h"
#include "maillib/mime/page_stopped.h"
#include "viewer/window/mail_form_view.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

struct ViewerState;

class MailForm {
public:
    // sendToMain takes a whole line for the main program.
    MailForm(MailFormView& view, ViewerState& state, std::function<void(const QString&)> sendToMain);

    // The hidden start button: its text is the received line; a press opens.
    void setStartText(const QString& line) { startText_ = line; }
    const QString& startText() const { return startText_; }
    // Opens the mail (the start button's press and 再読込): the window is
    // filled once the mail has been decoded.
    void Open();
    // The mail is still being decoded.
    bool opening() const { return opening_; }
    // The window is being filled or its page made: the window must outlive it.
    bool working() const { return working_ > 0; }
    // The window goes: a mail being decoded is given up.
    void Unloading();

    // The view switch, the HTML conversion and the source switch.
    void M_F_Chg();
    void M_H_Html();
    void SourceSwitch();

    // Attachments: the double-click on a row, and 0 save / 1 open for every
    // selected row.
    void AttachmentOpen(int row);
    void M_T_Save(int index);
    // A link followed in the HTML view.
    void HtmlLinkFollow(const QUrl& url);
    // The HTML view's page was stopped for what it cost: the mail is shown
    // as text, saying why, and its page is not shown again.
    void HtmlPageStopped(MailEasyOutModule::PageCost cost, qint64 mostBytes);

    // A tool bar button by its key.
    void ToolbarClick(const QString& key);
    // Reply (0) and forward (1) requests.
    void M_F_Send(int index);
    void M_F_Speak();
    // ブラウザー起動, メールを書く and ファイルとして保存 on the text view.
    void BrowserOpen();
    void MailWrite();
    void SaveText();
    void Print();
    void MailerStartReq();
    // The source pane on or off.
    void M_W_H();

    // Which File menu entries are on when it opens.
    struct FileMenuState {
        bool speak = false;
        bool browser = false;
        bool writeMail = false;
        bool saveAsFile = false;
        bool viewSwitch = false;
    };
    FileMenuState FileMenuGet() const;

    // The mail's id: the file name of the path without its extension.
    static QString MailIdGet(const QString& path);

    bool htmlAvailable() const { return htmlAvailable_; }
    int htmlShown() const { return htmlShown_; }
    bool headerPaneShown() const { return headerPaneShown_; }
    int sourceToggle() const { return sourceToggle_; }
    const CompanionRecord& record() const { return mailRecord_; }
    const MailEasyOutModule::MailViewRecord& viewRecord() const { return viewRecord_; }
    const HtmlChngeModule::HtmlChgRecord& htmlRecord() const { return htmlRecord_; }
    Table& parts() { return parts_; }

private:
    struct Opened;
    class Working;
    static std::shared_ptr<const Opened> openAway(MailEasyOutModule::MailViewRecord view, CompanionRecord record,
                                                  const MailOpenThread::Cancelled& cancelled);
    void opened(const Opened& opened);
    void insertBodyInPieces(MailEasyOutModule::MailViewBoxes& boxes, const QString& body);
    // Gives the page to the HTML view; false when it is kept as text.
    bool showHtml();
    // Whether a page of that length is too long for the HTML view; if so the
    // text view stays, with a first line that says why.
    bool keptAsText(qint64 pageBytes);
    void attachmentExec(int mode, int row);
    void viewButtonsSet();
    void headerPaneApply(bool shown);
    void sendTran(const QString& kind, const CompanionRecord& record);

    MailFormView& view_;
    ViewerState& state_;
    // Made with the first open; goes with the window, and its thread with it.
    std::unique_ptr<MailOpenThread> opener_;
    bool opening_ = false;
    int working_ = 0;
    bool unloaded_ = false;
    std::function<void(const QString&)> sendToMain_;
    QString startText_;
    CompanionRecord mailRecord_;
    MailEasyOutModule::MailViewRecord viewRecord_;
    HtmlChngeModule::HtmlChgRecord htmlRecord_;
    Table parts_;
    bool htmlAvailable_ = false;
    int htmlShown_ = 0;
    // The text view of this mail says already why its page is not shown.
    bool pageNoteShown_ = false;
    // The page of this mail was stopped, and the text view says so.
    bool pageStopped_ = false;
    bool stopNoteShown_ = false;
    bool headerPaneShown_ = false;
    int sourceToggle_ = 1;
};
