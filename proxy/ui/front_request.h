// A second start without an argument asks the running main program to bring
// its window forward: a local socket in the station's private channel
// folder, which only the running instance (the lock holder) listens on.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

class FrontRequest : public QObject {
    Q_OBJECT
public:
    explicit FrontRequest(QObject* parent = nullptr);
    ~FrontRequest() override;

    // The running instance: onRequest runs for every request.
    bool Listen(std::function<void()> onRequest);
    // A second instance: false when nobody listens.
    static bool Send(int timeoutMs = 2000);
    static QString SocketPath();

private:
    QLocalServer* server_ = nullptr;
};
