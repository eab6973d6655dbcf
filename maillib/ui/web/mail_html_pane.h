// The HTML pane of the mail view: Qt WebEngine with scripts and plug-ins
// off, no loads but the shown page and the extracted parts of its own mail,
// and every navigation decided by the mail view's link rule.
#pragma once

#include "maillib/mime/page_stopped.h"

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <functional>

class QWebEngineProfile;

namespace MailViewing {

// Lets through only local files: the shown page itself and what lies in its
// mail's part folder, its style sheets and SVG pictures stilled
// (GiveStilled).
class LocalPartsOnly : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void allow(const QUrl& page, const QString& partFolder);
    bool allows(const QUrl& url) const;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    QUrl page_;
    QString partFolder_;
};

class MailHtmlPage : public QWebEnginePage {
public:
    // Whether the browser engine may start in this process. Run as root it
    // refuses to start with its sandbox on and ends the program; the station
    // never turns the sandbox off, so for root HTML mail stays unshown.
    static bool EngineCanStart();

    // A private profile in memory: nothing of a mail is kept on disk.
    explicit MailHtmlPage(QObject* parent = nullptr);
    // On a private profile that several pages share (MailWebPage::
    // PrivateProfile); each page keeps its own rule of what may load.
    MailHtmlPage(QWebEngineProfile* sharedProfile, QObject* parent);

    // Shows the page file; its mail's parts (partFolder) may be loaded.
    void showFile(const QString& htmlFile, const QString& partFolder);
    QUrl shownPage() const { return shown_; }
    // An empty page; the next showFile loads its file anew.
    void clear();
    // Web links the user follows go here.
    std::function<void(const QUrl&)> webLinkFollowed;
    // Told when the page cost its process too much and was stopped
    // (PageWatch): the window shows its mail as text instead.
    std::function<void(MailEasyOutModule::PageCost)> pageStopped;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    // A link that asks for a new window is decided as a link in the page.
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    // Our own load or reload of the shown page, not yet asked for.
    void loadOwn(const QUrl& page);

    QUrl shown_;
    LocalPartsOnly* interceptor_ = nullptr;
    bool ownLoadPending_ = false;
};

}  // namespace MailViewing
