// The browser settings every page that shows or edits a mail stands on: a
// private profile kept in memory, and a page with the page's own scripts,
// plug-ins, storage and remote access off. Header only: only the windows that
// show mail in WebEngine include it and link WebEngine.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <unistd.h>

namespace MailWebPage {

// Run as root the browser engine refuses to start with its sandbox on, and
// the station never turns the sandbox off itself: a program asks before it
// makes a browser view and does without one where this is false.
inline bool EngineCanStart() { return ::geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"); }

// The browser's switch that keeps every picture on its first frame (an
// animated GIF, APNG or WebP, from a part or a data: address alike): a
// picture never moves in a mail page, and the engine has no setting for it
// but this one of its own.
inline constexpr char kStillPicturesSwitch[] = "--blink-settings=imageAnimationPolicy=2";

// Puts the switch among the browser's switches, read once as its engine
// starts (with the first profile): after whatever the environment gives,
// since the last of a repeated switch holds.
inline void KeepPicturesStill() {
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains(kStillPicturesSwitch)) return;
    if (!flags.isEmpty()) flags += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + kStillPicturesSwitch);
}

// No storage name: off the record, nothing of a mail kept on disk.
inline QWebEngineProfile* PrivateProfile(QObject* parent = nullptr) {
    KeepPicturesStill();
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
