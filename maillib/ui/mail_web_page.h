// The browser settings every page that shows or edits a mail stands on: a
// private profile kept in memory, and a page with the page's own scripts,
// plug-ins, storage and remote access off. Header only: only the windows that
// show mail in WebEngine include it and link WebEngine.
#pragma once

#include <QCoreApplication>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <unistd.h>

namespace MailWebPage {

// Run as root the browser engine refuses to start with its sandbox on, and
// the station never turns the sandbox off itself: a program asks before it
// makes a browser view and does without one where this is false.
inline bool EngineCanStart() { return ::geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"); }

// No storage name: off the record, nothing of a mail kept on disk.
inline QWebEngineProfile* PrivateProfile(QObject* parent = nullptr) {
    auto* profile = new QWebEngineProfile(parent);
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    return profile;
}

// One private profile for all the program's windows, made with the first
// page: a further window's page starts no browser context of its own. Its
// pages keep their own rules of what may load (page request filters) and go
// before it; it goes with the application.
inline QWebEngineProfile* SharedPrivateProfile() {
    static QWebEngineProfile* profile = PrivateProfile(QCoreApplication::instance());
    return profile;
}

// A mail's own scripts never run (the application world's still do).
inline void LockDown(QWebEngineSettings* s) {
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    s->setAttribute(QWebEngineSettings::WebGLEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    s->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
}

}  // namespace MailWebPage
