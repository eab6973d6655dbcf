// The tray icon behind a small interface: the real one stands on
// QSystemTrayIcon, tests record what the program asks of it. Clicks come
// back as the mouse-message numbers the main window expects (513 left button
// down, 515 double click, 516 right button down).
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class TrayIcon : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // False where the desktop has no notification area.
    virtual bool Add(const QIcon& icon, const QString& tip) = 0;
    virtual void Modify(const QIcon& icon, const QString& tip) = 0;
    virtual void Delete() = 0;

signals:
    void mouseMessage(int message);
};

class SystemTrayIcon : public TrayIcon {
    Q_OBJECT
public:
    explicit SystemTrayIcon(QObject* parent = nullptr);
    bool Add(const QIcon& icon, const QString& tip) override;
    void Modify(const QIcon& icon, const QString& tip) override;
    void Delete() override;

private:
    class QSystemTrayIcon* icon_ = nullptr;
};
