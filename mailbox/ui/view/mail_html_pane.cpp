/*
 * Shows a mail's HTML file in a web engine page with a profile of its own, kept in memory. Two
 * gates share one rule: the interceptor checks the requests the page makes, and
 * acceptNavigationRequest checks where its frames go. showFile tells the interceptor which file
 * and part folder are allowed, then loads. Web links are not followed in the page but handed to
 * webLinkFollowed, also when they ask for a new window.
 */
#include "mailbox/ui/view/mail_html_pane.h"

#include "mailbox/view/mail_view_links.h"

#include <QFileInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>

namespace MailViewing {

namespace {

QWebEngineProfile* privateProfile() {
    auto* profile = new QWebEngineProfile;  // no storage name: off the record
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    return profile;
}

// Receives the navigation of a link that asked for a new window and hands it
// to the page's own rule; it never shows anything itself.
class NewWindowCatcher : public QWebEnginePage {
public:
    NewWindowCatcher(QWebEngineProfile* profile, MailHtmlPage* owner) : QWebEnginePage(profile, owner), owner_(owner) {}

protected:
    // Serves one navigation: it reports a web link, refuses the load and is done. deleteLater is
    // needed because the engine is still inside this call on the object.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        if (MailViewLinks::IsWebLink(url) && owner_->webLinkFollowed) owner_->webLinkFollowed(url);
        deleteLater();
        return false;
    }

private:
    MailHtmlPage* owner_;
};

}  // namespace

void LocalPartsOnly::allow(const QUrl& page, const QString& partFolder) {
    // The fragment is dropped here and in allows, so a jump to body.html#part2 still matches
    // body.html.
    page_ = page.adjusted(QUrl::RemoveFragment);
    partFolder_ = partFolder;
}

bool LocalPartsOnly::allows(const QUrl& url) const {
    if (!url.isLocalFile()) return false;
    if (url.adjusted(QUrl::RemoveFragment) == page_) return true;
    // An empty folder allows no parts. After allow({}, {}) the page matches no file either, so
    // every local file is refused.
    return !partFolder_.isEmpty() && MailViewLinks::IsInsideFolder(url.toLocalFile(), partFolder_);
}

void LocalPartsOnly::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (!allows(info.requestUrl())) info.block(true);
}

MailHtmlPage::MailHtmlPage(QObject* parent)
    : QWebEnginePage(privateProfile(), parent) {
    // Deleted with the page, after it; the interceptor with the profile.
    profile()->setParent(this);
    interceptor_ = new LocalPartsOnly(profile());
    profile()->setUrlRequestInterceptor(interceptor_);
    QWebEngineSettings* s = settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // The mail's page is itself a local file and needs this to load its pictures from the part
    // folder; the interceptor narrows it to that folder.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    s->setAttribute(QWebEngineSettings::WebGLEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    s->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
}

void MailHtmlPage::showFile(const QString& htmlFile, const QString& partFolder) {
    const QUrl page = QUrl::fromLocalFile(QFileInfo(htmlFile).absoluteFilePath());
    // Must precede the load or reload, whose requests are checked against these values.
    interceptor_->allow(page, partFolder);
    // The file may have been written anew under the same name, so the same address is read again
    // from disk.
    if (page == shown_) {
        triggerAction(QWebEnginePage::Reload);
        return;
    }
    // Set before load, because acceptNavigationRequest judges a main frame navigation against
    // shown_.
    shown_ = page;
    load(page);
}

void MailHtmlPage::clear() {
    interceptor_->allow({}, {});
    // With shown_ changed, a later showFile of the same file takes the load path, not the reload.
    shown_ = QUrl(QStringLiteral("about:blank"));
    load(shown_);
}

bool MailHtmlPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    // Frames inside the page get the interceptor's rule: a web address in one is refused without
    // being passed to webLinkFollowed.
    if (!isMainFrame) return interceptor_->allows(url);
    switch (MailViewLinks::HtmlLinkAction(url, shown_)) {
    case MailViewLinks::LinkAction::Load: return true;
    case MailViewLinks::LinkAction::Browser:
        if (webLinkFollowed) webLinkFollowed(url);
        return false;
    case MailViewLinks::LinkAction::Ignore: return false;
    }
    return false;
}

// Called for links that ask for a new window. The catcher is a child of this page, so it goes with
// the page even if no navigation reaches it.
QWebEnginePage* MailHtmlPage::createWindow(WebWindowType) { return new NewWindowCatcher(profile(), this); }

}  // namespace MailViewing
