#include "maillib/ui/web/mail_html_pane.h"

#include "maillib/html/mail_view_links.h"
#include "maillib/ui/mail_web_page.h"
#include "maillib/ui/web/page_watch.h"
#include "maillib/ui/web/still_copies.h"

#include <QFileInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>


#include <utility>

namespace MailViewing {

namespace {

// Receives the navigation of a link that asked for a new window and hands it
// to the page's own rule; it never shows anything itself.
class NewWindowCatcher : public QWebEnginePage {
public:
    NewWindowCatcher(QWebEngineProfile* profile, MailHtmlPage* owner) : QWebEnginePage(profile, owner), owner_(owner) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool) override {
        if (type == NavigationTypeLinkClicked && MailViewLinks::IsWebLink(url) && owner_->webLinkFollowed)
            owner_->webLinkFollowed(url);
        deleteLater();
        return false;
    }

private:
    MailHtmlPage* owner_;
};

}  // namespace

void LocalPartsOnly::allow(const QUrl& page, const QString& partFolder) {
    page_ = page.adjusted(QUrl::RemoveFragment);
    partFolder_ = partFolder;
}

bool LocalPartsOnly::allows(const QUrl& url) const {
    if (!url.isLocalFile()) return false;
    if (url.adjusted(QUrl::RemoveFragment) == page_) return true;
    return !partFolder_.isEmpty() && MailViewLinks::IsInsideFolder(url.toLocalFile(), partFolder_);
}

void LocalPartsOnly::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (IsStilledCopy(info.requestUrl())) return;
    if (!allows(info.requestUrl())) {
        info.block(true);
        return;
    }
    GiveStilled(info);
}

bool MailHtmlPage::EngineCanStart() { return MailWebPage::EngineCanStart(); }

MailHtmlPage::MailHtmlPage(QObject* parent) : MailHtmlPage(MailWebPage::PrivateProfile(), parent) {
    // Deleted with the page, after it.
    profile()->setParent(this);
}

MailHtmlPage::MailHtmlPage(QWebEngineProfile* sharedProfile, QObject* parent)
    : QWebEnginePage(sharedProfile, parent) {
    interceptor_ = new LocalPartsOnly(this);
    setUrlRequestInterceptor(interceptor_);
    MailWebPage::LockDown(settings());
    auto* watch = new PageWatch(this);
    watch->stopped = [this](MailEasyOutModule::PageCost cost) {
        if (pageStopped) pageStopped(cost);
    };
}

void MailHtmlPage::showFile(const QString& htmlFile, const QString& partFolder) {
    const QUrl page = QUrl::fromLocalFile(QFileInfo(htmlFile).absoluteFilePath());
    interceptor_->allow(page, partFolder);
    if (page == shown_) {
        ownLoadPending_ = true;
        triggerAction(QWebEnginePage::Reload);
        return;
    }
    shown_ = page;
    loadOwn(page);
}

void MailHtmlPage::clear() {
    interceptor_->allow({}, {});
    shown_ = QUrl(QStringLiteral("about:blank"));
    loadOwn(shown_);
}

void MailHtmlPage::loadOwn(const QUrl& page) {
    ownLoadPending_ = true;
    load(page);
}

bool MailHtmlPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (!isMainFrame) {
        // A frame of the page holds the page itself (a page may show itself
        // in a frame), as the page is laid out or where the reader clicked;
        // its own refresh or redirect does not load it again (a frame that
        // holds its page and refreshes itself would load for ever). No other
        // document loads in a frame: only the page's own frames are
        // sandboxed, and another file's frames could refresh themselves.
        const bool asked = type == NavigationTypeOther || type == NavigationTypeLinkClicked;
        return asked && url.adjusted(QUrl::RemoveFragment) == shown_.adjusted(QUrl::RemoveFragment);
    }
    const bool own = std::exchange(ownLoadPending_, false);
    switch (MailViewLinks::HtmlLinkAction(url, shown_)) {
    case MailViewLinks::LinkAction::Load:
        // The page again, or a place in it: only our own load and the
        // reader's click; a page's own refresh would reload it for ever.
        return own || type == NavigationTypeLinkClicked;
    case MailViewLinks::LinkAction::Browser:
        // Only a link the reader clicked: a page's own redirect or refresh
        // never starts the browser.
        if (type == NavigationTypeLinkClicked && webLinkFollowed) webLinkFollowed(url);
        return false;
    case MailViewLinks::LinkAction::Ignore: return false;
    }
    return false;
}

QWebEnginePage* MailHtmlPage::createWindow(WebWindowType) { return new NewWindowCatcher(profile(), this); }

}  // namespace MailViewing
