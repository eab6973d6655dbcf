// The tray icon behind a small interface: the real one stands on
// QSystemTrayIcon, tests record what the program asks of it. Clicks come
// back as the mouse-message numbers the main window expects (513 left button
// down, 515 double click, 516 right button down).
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QTimer>

class TrayIcon : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // False where the desktop has no notification area (yet).
    virtual bool Add(const QIcon& icon, const QString& tip) = 0;
    virtual void Modify(const QIcon& icon, const QString& tip) = 0;
    virtual void Delete() = 0;

signals:
    void mouseMessage(int message);
};

// Without a notification area at Add, it says so on standard error and
// looks again every two seconds until one appears.
class SystemTrayIcon : public TrayIcon {
    Q_OBJECT
public:
    static constexpr int kRetryMs = 2000;

    explicit SystemTrayIcon(QObject* parent = nullptr);
    bool Add(const QIcon& icon, const QString& tip) override;
    void Modify(const QIcon& icon, const QString& tip) override;
    void Delete() override;

private:
    class QSystemTrayIcon* icon_ = nullptr;
    QTimer retry_;
};
