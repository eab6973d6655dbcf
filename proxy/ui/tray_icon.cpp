#include "proxy/ui/tray_icon.h"

#include <QSystemTrayIcon>

SystemTrayIcon::SystemTrayIcon(QObject* parent) : TrayIcon(parent) {}

bool SystemTrayIcon::Add(const QIcon& icon, const QString& tip) {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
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
    icon_->show();
    return true;
}

void SystemTrayIcon::Modify(const QIcon& icon, const QString& tip) {
    if (!icon_) return;
    icon_->setIcon(icon);
    icon_->setToolTip(tip);
}

void SystemTrayIcon::Delete() {
    if (icon_) icon_->hide();
}
