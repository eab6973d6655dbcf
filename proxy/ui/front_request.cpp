/*
 * Lets a second start of the program wake the running one over a local socket. The connection
 * itself is the whole request: no bytes are exchanged, and the listener hangs up at once. Both
 * sides take the path from SocketPath, and an empty one makes each give up with false.
 */
#include "proxy/ui/front_request.h"

#include "platform/kivo_map_folder.h"

#include <QLocalServer>
#include <QLocalSocket>

FrontRequest::FrontRequest(QObject* parent) : QObject(parent) {}

FrontRequest::~FrontRequest() = default;

QString FrontRequest::SocketPath() {
    const QString folder = KivoMapFolder::ensure();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/KivoMail.front");
}

bool FrontRequest::Listen(std::function<void()> onRequest) {
    const QString path = SocketPath();
    if (path.isEmpty()) return false;
    // Only the lock holder gets here, so a socket file left is a dead run's.
    QLocalServer::removeServer(path);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) return false;
    connect(server_, &QLocalServer::newConnection, this, [this, f = std::move(onRequest)] {
        // One signal may stand for several waiting peers, so the queue is drained until it gives
        // null; f runs once for each.
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            peer->disconnectFromServer();
            peer->deleteLater();
            f();
        }
    });
    return true;
}

bool FrontRequest::Send(int timeoutMs) {
    const QString path = SocketPath();
    if (path.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.disconnectFromServer();
    return true;
}
