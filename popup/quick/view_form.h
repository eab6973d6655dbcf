// The quick view's rules without widgets: the mail the pop-up selected, shown
// from the display files the main program wrote (text, part table, HTML
// file), the HTML switch, and the requests of its menus. The window
// (popup/ui) shows this state and hands every menu choice here.
#pragma once

#include "foundation/tables/table.h"
#include "maillib/mime/page_stopped.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class ViewForm : public QObject {
    Q_OBJECT
public:
    struct Links {
        // A line to the main program.
        std::function<void(const QString& line)> send;
        // The pop-up's entries ﾒｰﾙ表示 .. ﾒｰﾙ転送 on its selected row.
        std::function<void(int index)> popUpOut;
        // An address handed to the desktop's "open".
        std::function<void(const QString& address)> shellOpen;
    };

    explicit ViewForm(Links links, QObject* parent = nullptr);
    ~ViewForm() override;

    // Shows a mail.
    void mTextSet(const QString& msid, int splitFlag, const QString& textFile, const QString& title,
                  const QString& headerText, int htmlMode);
    // The main program wrote the HTML file: it is shown, unless the page
    // the browser would be given is too long for it, or the main program's
    // rewrite of it stopped at `tooLong` bytes: then the text stays, its
    // first line saying why.
    void mHtmlOut(qint64 tooLong = 0);
    // The window closes (the pop-up ends or switched it off for good).
    void mQuit();
    // The window was closed: the pop-up forgets it.
    void unload();
    // The family asked for the mail shown: the window comes up.
    void askShown() { emit shownAsked(); }

    // The menu-bar entry: HTML form or text.
    void HtmlSwitch();
    // The HTML view's page was stopped for what it cost: the text comes back
    // in front, its first line saying why, and the page is not shown again.
    void HtmlStopped(MailEasyOutModule::PageCost cost, qint64 mostBytes);

    // Menu ﾒｰﾙ操作 as it opens; selection is the text selected in the body.
    bool joinEnabled() const { return ViewSplit == 1; }
    static bool BrowserEnabled(const QString& selection);
    static bool WriteEnabled(const QString& selection);
    // The address ブラウザー起動 opens for a selection.
    static QString BrowserAddress(const QString& selection);

    void Print();
    void Join();
    void Mailer();
    void BrowserStart(const QString& selection);
    void WriteMail(const QString& selection);
    // 保存 (mode 0) and 実行 (mode 1) on the selected part rows.
    void PartsExec(const std::vector<int>& rows, int mode);
    void PopUpOut(int index);

    // State the window shows.
    QString ViewMsid;
    int ViewSplit = 0;
    bool HasParts = false;
    QString ViewHtmlFile;
    bool HtmlExists = false;
    bool HtmlRequested = false;
    bool HtmlShown = false;
    // BodyText says already why the page is not shown.
    bool PageNoteShown = false;
    // This mail's page was stopped; BodyText says so already.
    bool PageStopped = false;
    bool StopNoteShown = false;
    QString HeaderText;
    QString BodyText;
    QString Caption;
    QString HtmlCaption;
    bool Shown = true;
    Table TmpListView;

    void setShown(bool shown);

signals:
    // A new mail or a change of what is shown.
    void changed();
    // The HTML file is to be shown in the HTML pane.
    void htmlLoad(const QString& file);
    // The window is to close.
    void closeRequested();
    // The window was closed.
    void unloaded();
    // A mail was asked for: the window is shown, restored when minimised.
    void shownAsked();

private:
    Links links_;
    bool unloaded_ = false;
};
