/*
 * Puts the station's icon into the desktop's notification area and reports clicks on it as
 * mouse-message numbers. Add creates the icon; when no area exists yet, a timer keeps looking for
 * one until it appears or Delete is called.
 */
#include "proxy/ui/tray_icon.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSystemTrayIcon>

#include <cstdio>

SystemTrayIcon::SystemTrayIcon(QObject* parent) : TrayIcon(parent) {
    retry_.setInterval(kRetryMs);
    // Add alone starts this timer, after it has made the icon, so icon_ is set whenever this runs.
    connect(&retry_, &QTimer::timeout, this, [this] {
        if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
        retry_.stop();
        icon_->show();
    });
}

bool SystemTrayIcon::Add(const QIcon& icon, const QString& tip) {
    // Made once; a later Add reuses the icon, so the signal is not connected twice.
    if (!icon_) {
        icon_ = new QSystemTrayIcon(this);
        connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            switch (r) {
            case QSystemTrayIcon::Trigger: emit mouseMessage(513); break;
            case QSystemTrayIcon::DoubleClick: emit mouseMessage(515); break;
            case QSystemTrayIcon::Context: emit mouseMessage(516); break;
            default: break;
            }
        });
    }
    icon_->setIcon(icon);
    icon_->setToolTip(tip);
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        retry_.stop();
        icon_->show();
        return true;
    }
    // A panel that starts after the station still gets the icon; the
    // offscreen platform never has a notification area and says so itself.
    if (!retry_.isActive() && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        std::fprintf(stderr, "%s: no notification area yet; running without a tray icon until one appears.\n",
                     qPrintable(QCoreApplication::applicationName()));
        retry_.start();
    }
    return false;
}

void SystemTrayIcon::Modify(const QIcon& icon, const QString& tip) {
    // Before the first Add there is nothing to change. During the wait the new picture and tip are
    // stored and appear with the icon.
    if (!icon_) return;
    icon_->setIcon(icon);
    icon_->setToolTip(tip);
}

void SystemTrayIcon::Delete() {
    // Without this a waiting timer would show the icon again after its removal.
    retry_.stop();
    if (icon_) icon_->hide();
}
